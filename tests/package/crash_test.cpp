// A session that dies of a fatal signal: the log opens with the system report and ends with the
// signal and a backtrace, the input so far is kept beside it and replays, and nothing is saved.

#include <sys/stat.h>

#include <csignal>
#include <string>

#include "autoplay/recording.h"
#include "program_fixture.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

// Nanoseconds of the file's last change; -1 when it is missing.
int64_t ModifiedNs(const fs::path& file) {
  struct stat st {};
  if (stat(file.c_str(), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

struct Crash : ::testing::Test {
  TempDir dir;
  fs::path data = dir.path() / "data";
  fs::path save = data / "data" / "Data" / "velmora.dat";
  fs::path cache = data / "cache";

  ChildResult velmora(std::vector<std::string> args) {
    // Offline: the update check asks a port where nothing listens.
    args.insert(args.begin(),
                {BuiltProgram().string(), "--data-dir", data.string(), "--version-url", "http://127.0.0.1:9/version"});
    return RunChild(args);
  }
};

TEST_F(Crash, AFatalSignalLeavesABacktraceAndAReplayableRecordingAndSavesNothing) {
  ChildResult first = velmora({"--headless", "--frames", "150", "--seed", "3"});
  ASSERT_TRUE(first.exited && first.code == 0) << first.out;
  const std::string startSave = readAll(save);

  const fs::path script = dir.path() / "taps.txt";
  writeAll(script, "160 down 200 300\n162 move 210 320\n164 up\n190 back\n");
  ChildResult r = velmora({"--headless", "--seed", "7", "--input", script.string(), "--test-crash", "200"});
  ASSERT_FALSE(r.exited) << "the session should have died: " << r.out;
  EXPECT_EQ(r.signal, SIGSEGV);
  const fs::path keptLog = FindFile(cache, "crash-", ".log");
  ASSERT_FALSE(keptLog.empty()) << "no crash-*.log in " << cache;
  EXPECT_NE(r.out.find("velmora: crashed (fatal signal); backtrace in " + keptLog.string() + "\n"), std::string::npos)
      << r.out;

  const std::string log = readAll(cache / "velmora.log");
  EXPECT_EQ(readAll(keptLog), log);
  EXPECT_EQ(log.rfind(std::string("velmora ") + VELMORA_VERSION + " (" + VELMORA_APP_ID + ")\nsystem: Linux ", 0), 0u)
      << log;
  EXPECT_NE(log.find("\nbackend: headless (no window, no GL, no audio device)\n"), std::string::npos);
  EXPECT_NE(log.find("fatal: signal 11 (SIGSEGV)"), std::string::npos) << log;
  EXPECT_NE(log.find(" in frame 200\nbacktrace:\n"), std::string::npos) << log;
  // backtrace_symbols_fd lines name the module and the address: at least the program itself.
  EXPECT_NE(log.find("velmora("), std::string::npos) << log;
  EXPECT_NE(log.find("nothing was saved after the crash\n"), std::string::npos);

  const fs::path recording = FindFile(cache, "crash-", "-input.txt");
  ASSERT_FALSE(recording.empty()) << "no crash-*-input.txt in " << cache;
  std::string stem = recording.filename().string();
  stem.resize(stem.size() - std::string("-input.txt").size());
  EXPECT_EQ(keptLog.filename().string(), stem + ".log") << "the log and the recording share one name";
  EXPECT_NE(log.find("input recording: " + recording.string() + "\n"), std::string::npos) << log;
  const std::string text = readAll(recording);
  EXPECT_EQ(text.rfind("# velmora recording\n", 0), 0u) << text;
  EXPECT_NE(text.find("# seed 7\n"), std::string::npos) << text;
  EXPECT_NE(text.find("# frames 200\n"), std::string::npos) << text;
  EXPECT_NE(text.find("160 down 200 300\n162 move 210 320\n164 up\n190 back\n"), std::string::npos) << text;
  // Its replay runs on a scratch folder: the recording carries the files the session started from.
  EXPECT_NE(text.find("\n# start-save " + Base64Encode(startSave) + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n# start-prefs "), std::string::npos) << text;
  EXPECT_EQ(text.find("# scores"), std::string::npos) << "a crashed session has no scores to check";

  // The session saved at start-up; a save from the dying process would come after the recording.
  ASSERT_GT(ModifiedNs(save), 0);
  EXPECT_LE(ModifiedNs(save), ModifiedNs(recording)) << "the save file was written after the crash";
  ChildResult check = RunChild({BuiltProgram().string(), "save", "check", save.string()});
  EXPECT_TRUE(check.exited && check.code == 0) << check.out;

  ChildResult replay = velmora({"--replay", recording.string()});
  EXPECT_TRUE(replay.exited && replay.code == 0) << replay.out;
  // Two more starts rotate velmora.log away; the crash's log stays.
  for (int i = 0; i < 2; ++i) velmora({"--headless", "--frames", "2"});
  EXPECT_EQ(readAll(keptLog), log);
}

TEST_F(Crash, ACleanExitLeavesNoCrashReport) {
  ChildResult r = velmora({"--headless", "--seed", "7", "--frames", "200"});
  ASSERT_TRUE(r.exited && r.code == 0) << r.out;
  EXPECT_TRUE(FindFile(cache, "crash-").empty());
  EXPECT_EQ(readAll(cache / "velmora.log").find("fatal:"), std::string::npos);
}

TEST_F(Crash, AWindowedSessionsLogOpensWithItsGlRendererAndAudioDriver) {
  std::vector<std::string> args = {BuiltProgram().string(), "--data-dir", data.string(), "--frames", "5",
                                   "--version-url", "http://127.0.0.1:9/version"};
  ChildResult r = RunChild(args, {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
  ASSERT_TRUE(r.exited && r.code == 0) << r.out;
  const std::string log = readAll(cache / "velmora.log");
  size_t at = 0;
  for (const char* line : {"velmora ", "\nsystem: ", "\ncontent: ", "\nstarted: ", "\nvideo driver: offscreen\n",
                           "\nGL renderer: ", "; version: ", "\naudio driver: dummy\n"}) {
    at = log.find(line, at);
    ASSERT_NE(at, std::string::npos) << "no \"" << line << "\" in its place:\n" << log;
  }
  EXPECT_EQ(log.find("backend: headless"), std::string::npos);
}

}  // namespace
}  // namespace velmora::test
