// The velmora program itself in a window on the offscreen driver: it runs and exits cleanly,
// writes the real frame at the window's size, and refuses to start without a display.

#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "desktop_fixture.h"
#include "support/child_process.h"
#include "support/test_engine.h"

// Runs the built program as a child process and judges it by its exit status, its stderr text and
// the size of the picture it writes. The tests pass arguments to RunProgram, which spawns the
// program, waits for it to end and hands back an Outcome. The child gets this process's
// environment, so a variable set here before a run decides which video driver the child sees. The
// picture and the stderr file live in the fixture's temporary directory, and each run in a test
// overwrites the same stderr file.
extern char** environ;

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

// Status stays -1 if the program could not be spawned, which no real exit status equals.
struct Outcome {
  int status = -1;
  std::string err;
};

Outcome RunProgram(std::vector<std::string> args, const fs::path& errFile) {
  args.insert(args.begin(), BuiltProgram().string());
  // These pointers lead into the strings of args, so args must not change from here until the
  // spawn. The closing null marks the end of the list.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  Outcome out;
  // posix_spawn takes argv[0] as a path and does no PATH search, so the freshly built program is
  // the one that runs.
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return out;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  // An exit gives its own code and a fatal signal gives 128 plus its number, as shells do: signal
  // 11 reads as 139.
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::ifstream in(errFile);
  out.err.assign(std::istreambuf_iterator<char>(in), {});
  return out;
}

// Width and height from a PNG's header.
platform::WindowSize PngSize(const fs::path& file) {
  // A missing file leaves the header zeroed and the size 0x0, so it matches no expected shot.
  std::ifstream in(file, std::ios::binary);
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
  return {be(16), be(20)};
}

struct VelmoraProgram : ::testing::Test {
  TempDir dir;
  void SetUp() override { ASSERT_TRUE(fs::exists(BuiltProgram())) << BuiltProgram() << " is not built"; }
  fs::path file(const char* name) const { return dir.path() / name; }
};

TEST_F(VelmoraProgram, RunsFramesInAWindowAndWritesTheRealFrame) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    platform::WindowSize shot;
  };
  const Case cases[] = {
      {"portrait", {}, {540, 960}},
      {"landscape", {"--landscape"}, {960, 540}},
      {"given size", {"--window", "300x400"}, {300, 400}},
  };
  OffscreenDrivers drivers;
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--frames", "3", "--data-dir", dir.path().string(), "--screenshot",
                                     file("shot.png").string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    // Without this, a run that writes no picture could pass on the one left by the case before.
    fs::remove(file("shot.png"));
    Outcome out = RunProgram(args, file("err.txt"));
    EXPECT_EQ(out.status, 0) << c.name << ": " << out.err;
    EXPECT_EQ(PngSize(file("shot.png")), c.shot) << c.name;
  }
}

TEST_F(VelmoraProgram, RefusesBadWindowSizesAndMissingDisplays) {
  OffscreenDrivers drivers;
  Outcome bad = RunProgram({"--frames", "1", "--data-dir", dir.path().string(), "--window", "big"}, file("err.txt"));
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("--window big"), std::string::npos) << bad.err;

  for (const char* cap : {"45", "fast"}) {
    Outcome refused =
        RunProgram({"--frames", "1", "--data-dir", dir.path().string(), "--fps-cap", cap}, file("err.txt"));
    EXPECT_NE(refused.status, 0) << cap;
    EXPECT_NE(refused.err.find("--fps-cap"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("30, 40 or 60"), std::string::npos) << refused.err;
  }
  Outcome capped = RunProgram({"--frames", "2", "--data-dir", dir.path().string(), "--fps-cap", "40"}, file("err.txt"));
  EXPECT_EQ(capped.status, 0) << capped.err;

  // Declared after the offscreen drivers, this setting is the one in force for both runs below, so
  // the headless run also has to manage without a usable video driver.
  ScopedEnv driver("SDL_VIDEODRIVER", "no-such-driver");
  Outcome none = RunProgram({"--frames", "1", "--data-dir", dir.path().string()}, file("err.txt"));
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("--headless"), std::string::npos) << none.err;
  // One newline means the message is a single line that ends properly.
  EXPECT_EQ(std::count(none.err.begin(), none.err.end(), '\n'), 1) << "one line: " << none.err;

  Outcome headless = RunProgram({"--headless", "--frames", "2", "--data-dir", dir.path().string()}, file("err.txt"));
  EXPECT_EQ(headless.status, 0) << "the suggestion works: " << headless.err;
}

}  // namespace
}  // namespace velmora::test
