// The program's autoplay, replay and verify modes from outside: --frames bounds each of them,
// a replay runs on a scratch folder that is gone afterwards (the player's own files never
// change), and no session checks for updates unless given an address.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <regex>
#include <thread>

#include "autoplay/run_recording.h"
#include "autoplay/scratch_dir.h"
#include "autoplay_fixture.h"
#include "data/player_data.h"
#include "flow/flow_fixture.h"
#include "support/child_process.h"
#include "support/test_files.h"

extern char** environ;

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

// A child's world: its own home and temporary folder, no XDG folders of the machine.
struct Sandbox {
  TempDir root;
  fs::path home = root.path() / "home";
  fs::path tmp = root.path() / "tmp";
  Sandbox() {
    fs::create_directories(home);
    fs::create_directories(tmp);
  }
  std::vector<std::string> env() const {
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
      const std::string var = *e;
      const std::string name = var.substr(0, var.find('='));
      if (name != "HOME" && name != "TMPDIR" && name.rfind("XDG_", 0) != 0) vars.push_back(var);
    }
    vars.push_back("HOME=" + home.string());
    vars.push_back("TMPDIR=" + tmp.string());
    return vars;
  }
  std::vector<std::string> scratchFolders() const {
    std::vector<std::string> out;
    for (const std::string& name : namesIn(tmp))
      if (name.rfind(ScratchDir::kPrefix, 0) == 0) out.push_back(name);
    return out;
  }
};

struct Child {
  pid_t pid = -1;
  fs::path out, err;
};

Child Start(const Sandbox& box, std::vector<std::string> args) {
  Child c;
  c.out = box.root.path() / "out.txt";
  c.err = box.root.path() / "err.txt";
  args.insert(args.begin(), BuiltProgram().string());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> vars = box.env();
  std::vector<char*> envp;
  for (auto& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  c.pid = fork();
  if (c.pid == 0) {
    const int out = open(c.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(c.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) dup2(out, STDOUT_FILENO);
    if (err >= 0) dup2(err, STDERR_FILENO);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  return c;
}

struct Ended {
  int code = -1;    // exit status, -1 when killed
  int signal = 0;   // the signal that ended it
  std::string out, err;
};

Ended Wait(const Child& c) {
  int status = 0;
  while (waitpid(c.pid, &status, 0) < 0) {
  }
  Ended e;
  if (WIFEXITED(status)) e.code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) e.signal = WTERMSIG(status);
  e.out = readAll(c.out);
  e.err = readAll(c.err);
  return e;
}

Ended RunProgram(const Sandbox& box, std::vector<std::string> args) { return Wait(Start(box, std::move(args))); }

// Every file below dir with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    files[entry.path().lexically_relative(dir).string()] = entry.is_regular_file() ? readAll(entry.path()) : "<dir>";
  return files;
}

// One session of two short runs, recorded; it started from a record with a raised multiplier.
class Recorded : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    played_ = new TempDir;
    PlayerData record;
    record.scoreMultiplierLevel = 3;
    WriteSave(played_->path(), record);
    FirstStartDone(played_->path());
    AutoplayOptions o = SessionOptions(2, 73);
    o.maxFlightSeconds = 5;
    session_ = new AutoplayResult(Session(played_->path(), o));
    file_ = new fs::path(played_->path() / "session.rec");
    writeAll(*file_, session_->recording);
  }
  static void TearDownTestSuite() {
    delete file_;
    delete session_;
    delete played_;
  }
  void SetUp() override { ASSERT_TRUE(session_->ok) << session_->error; }

  // The recording with another length in frames.
  static fs::path Lasting(const Sandbox& box, uint64_t frames) {
    const fs::path file = box.root.path() / "long.rec";
    writeAll(file, std::regex_replace(session_->recording, std::regex("\n# frames [0-9]+\n"),
                                      "\n# frames " + std::to_string(frames) + "\n"));
    return file;
  }

  static TempDir* played_;
  static AutoplayResult* session_;
  static fs::path* file_;
};
TempDir* Recorded::played_ = nullptr;
AutoplayResult* Recorded::session_ = nullptr;
fs::path* Recorded::file_ = nullptr;

TEST_F(Recorded, FramesBoundsEveryModeSaysSoAndExitsZero) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* message;
    bool report;
  };
  Sandbox box;
  const std::string data = (box.root.path() / "data").string();
  const std::string report = (box.root.path() / "report.json").string();
  const std::string replay = file_->string();
  const Case cases[] = {
      {"autoplay", {"--headless", "--autoplay", "--runs", "3", "--seed", "3", "--data-dir", data, "--frames", "600", "--report", report},
       "autoplay: stopped by --frames after 600 frames", true},
      {"replay", {"--headless", "--replay", replay, "--frames", "600", "--report", report},
       "replay: stopped by --frames after 600 frames", true},
      {"verify", {"--verify", replay, "--frames", "600"}, "stopped by --frames after 600 frames: 0 of 2", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(report);
    Ended e = RunProgram(box, c.args);
    EXPECT_EQ(e.code, 0) << e.err;
    EXPECT_NE(e.err.find(c.message), std::string::npos) << e.err;
    if (!c.report) continue;
    const auto j = nlohmann::json::parse(readAll(report));
    EXPECT_EQ(j["frames"], 600);
    EXPECT_EQ(j["stoppedBy"], "frames");
  }
}

TEST_F(Recorded, AReplayNeverTouchesThePlayersFilesAndLeavesNoScratchFolder) {
  // A player with a record of their own: keys, games played, a best, settings.
  struct Case {
    const char* name;
    bool dataDir;  // --data-dir, or the home folder's XDG folders
  };
  for (const Case c : {Case{"home", false}, Case{"data dir", true}}) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    const fs::path root = c.dataDir ? box.root.path() / "player" : box.home;
    const fs::path data = c.dataDir ? root / "data" : root / ".local/share/velmora";
    const fs::path config = c.dataDir ? root / "config" : root / ".config/velmora";
    PlayerData mine;
    mine.keys = 32;
    mine.totalGamesPlayed = 4;
    mine.highScore = 12.5f;
    std::filesystem::create_directories(data / "Data");
    WriteSave(box.root.path() / "mine", mine);
    fs::copy_file(box.root.path() / "mine" / "data" / "Data" / "velmora.dat", data / "Data" / "velmora.dat");
    writeAll(config / "prefs.json", "{\"isFirstRun\": 0, \"musicVolume\": 3}\n");
    const auto before = Snapshot(root);

    const fs::path report = box.root.path() / "again.json";
    std::vector<std::string> args = {"--headless", "--replay", file_->string(), "--report", report.string()};
    if (c.dataDir) args.insert(args.end(), {"--data-dir", root.string()});
    Ended e = RunProgram(box, args);
    ASSERT_EQ(e.code, 0) << e.err;
    EXPECT_EQ(Snapshot(root), before) << "every byte of the player's files as it was, nothing added";
    EXPECT_TRUE(box.scratchFolders().empty());
    // It played from the recording's start data, not the player's.
    const auto again = nlohmann::ordered_json::parse(readAll(report));
    EXPECT_EQ(again["runs"], session_->report["runs"]);
    EXPECT_EQ(again["record"]["totalGamesPlayed"], session_->report["record"]["totalGamesPlayed"]);
  }
}

TEST_F(Recorded, ATerminatedReplayRemovesItsScratchFolderAndDiesOfTheSignal) {
  for (const char* mode : {"--replay", "--verify"}) {
    SCOPED_TRACE(mode);
    Sandbox box;
    // Long enough (over a second of replay on any machine) to be still replaying when the
    // signal comes.
    const fs::path file = Lasting(box, 800000);
    std::vector<std::string> args = {mode, file.string()};
    if (std::string(mode) == "--replay") args.insert(args.begin(), "--headless");
    Child child = Start(box, args);
    // The folder is made after the handler is in place: once it shows, the signal is caught.
    int status = 0;
    bool exited = false;
    while (box.scratchFolders().empty() && !(exited = waitpid(child.pid, &status, WNOHANG) == child.pid))
      std::this_thread::yield();
    ASSERT_FALSE(exited) << readAll(child.err);
    kill(child.pid, SIGTERM);
    Ended e = Wait(child);
    EXPECT_EQ(e.signal, SIGTERM) << e.code << e.err;
    EXPECT_TRUE(box.scratchFolders().empty());
  }
}

TEST(ScratchFolders, ALaterStartRemovesOnlyTheFoldersOfDeadProcesses) {
  Sandbox box;
  auto folder = [&](const std::string& name, bool lockFile) {
    fs::create_directories(box.tmp / name / "data");
    writeAll(box.tmp / name / "data" / "file", "x");
    if (lockFile) writeAll(box.tmp / name / ScratchDir::kLockName, "");
    return box.tmp / name;
  };
  folder("velmora-scratch-dead01", true);                  // its process died: no lock held
  const fs::path live = folder("velmora-scratch-live01", true);
  folder("velmora-scratch-setup", false);                  // being laid out: no lock file yet
  folder("other-folder", true);                            // not ours by name
  const fs::path target = folder("elsewhere", true);
  fs::create_directory_symlink(target, box.tmp / "velmora-scratch-link01");  // a planted link
  // A live process holds its folder's lock.
  const int held = open((live / ScratchDir::kLockName).c_str(), O_RDWR);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);

  EXPECT_EQ(ScratchDir::SweepStale(box.tmp), 1);
  EXPECT_EQ(namesIn(box.tmp), (std::vector<std::string>{"elsewhere", "other-folder", "velmora-scratch-link01",
                                                        "velmora-scratch-live01", "velmora-scratch-setup"}));
  EXPECT_EQ(readAll(target / "data" / "file"), "x");

  // The program sweeps at its start: the live folder goes once its owner is gone.
  close(held);
  Ended e = RunProgram(box, {"--verify", (box.root.path() / "missing.rec").string()});
  EXPECT_EQ(e.code, 2) << e.err;
  EXPECT_EQ(box.scratchFolders(), (std::vector<std::string>{"velmora-scratch-link01", "velmora-scratch-setup"}));
}

TEST(ScratchFolders, OneIsPrivateLockedAndGoneWithItsOwner) {
  std::string error;
  fs::path path;
  {
    auto scratch = ScratchDir::create(&error);
    ASSERT_TRUE(scratch) << error;
    path = scratch->path();
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(ScratchDir::SweepStale(path.parent_path()), 0) << "its owner lives";
    EXPECT_TRUE(fs::exists(path));
  }
  EXPECT_FALSE(fs::exists(path));
}

// A Home reload of every run (errands every run) would start a version check each time.
TEST(AutoplayNetwork, NoVersionCheckUnlessAnAddressIsGiven) {
  struct Case {
    const char* name;
    bool address;
    bool replay;
  };
  TempDir played;
  AutoplayOptions recorded = SessionOptions(2, 12);
  recorded.errandEvery = 1;
  recorded.maxFlightSeconds = 3;
  AutoplayResult session = Session(played.path(), recorded);
  ASSERT_TRUE(session.ok) << session.error;
  const fs::path file = played.path() / "session.rec";
  writeAll(file, session.recording);
  for (const Case c : {Case{"autoplay", false, false}, Case{"replay", false, true}, Case{"autoplay with --version-url", true, false}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    FirstStartDone(dir.path());
    AutoplayOptions o = recorded;
    if (!c.address) o.versionURL.clear();
    if (c.replay) o.replayFile = file;
    int checks = 0, loads = 0;
    const GameManager* last = nullptr;
    o.onFrame = [&](platform::Engine&) {
      const GameManager* gm = GameManager::Instance();
      if (!gm || gm == last) return;
      // Counted at the end of each load's first frames: the check starts at scene set-up.
      if (gm->currentGameState == GameState::Pre) return;
      last = gm, ++loads, checks += gm->versionChecksStarted;
    };
    AutoplayResult r = Session(dir.path(), o);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_GE(loads, 2);
    if (c.address) EXPECT_GE(checks, 1);
    else EXPECT_EQ(checks, 0);
  }
}

// --verify-run from outside: the exit code and the report say how the run replayed, the
// player's files stay as they were and no scratch folder is left.
TEST_F(Recorded, VerifyRunExitsAsVerifyAndWritesItsReport) {
  Sandbox box;
  const std::string kept = readAll(played_->path() / "data" / "Runs" / "best-easy.vmrun");
  ASSERT_FALSE(kept.empty());
  RunRecording run;
  std::string error;
  ASSERT_TRUE(DecodeRunRecording({reinterpret_cast<const uint8_t*>(kept.data()), kept.size()}, run, error)) << error;
  run.claimedTenths += 10;
  const std::vector<uint8_t> edited = EncodeRunRecording(run);
  const struct {
    const char* what;
    std::string bytes;  // "": no file at all
    int code;
    const char* result;
  } cases[] = {
      {"the kept best run", kept, 0, "verified"},
      {"its score edited", std::string(edited.begin(), edited.end()), 1, "differs"},
      {"truncated", kept.substr(0, kept.size() - 3), 2, "cannot-verify"},
      {"missing", "", 2, "cannot-verify"},
  };
  const auto before = Snapshot(played_->path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = box.root.path() / "run.vmrun", report = box.root.path() / "report.json";
    fs::remove(file);
    fs::remove(report);
    if (!c.bytes.empty()) writeAll(file, c.bytes);
    Ended e = RunProgram(box, {"--verify-run", file.string(), "--report", report.string(), "--data-dir", played_->path().string()});
    EXPECT_EQ(e.code, c.code) << e.out << e.err;
    const auto verdict = nlohmann::json::parse(readAll(report));
    EXPECT_EQ(verdict["result"], c.result);
    if (c.code == 0) {
      EXPECT_NE(e.out.find("verified"), std::string::npos) << e.out;
      EXPECT_EQ(e.err, "");
    } else {
      EXPECT_NE(e.err.find(c.code == 1 ? "does not match" : "cannot verify"), std::string::npos) << e.err;
    }
    EXPECT_TRUE(box.scratchFolders().empty());
  }
  EXPECT_EQ(Snapshot(played_->path()), before);
}

}  // namespace
}  // namespace velmora::test
