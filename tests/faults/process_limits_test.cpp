// The program under limits of its process: a file size limit (ulimit -f), and an account with
// no home directory. Each runs the velmora program of this build as a child.

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "faults_fixture.h"
#include "platform/services/paths.h"
#include "support/child_process.h"
#include "support/test_engine.h"
#include "support/test_files.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

void (*childLimit)() = nullptr;

// In the child: a deadlock guard only (every run here ends within seconds), then the limit.
void GuardAndLimit() {
  ::alarm(300);
  if (childLimit) childLimit();
}

// The program of this build with args; `limit` runs in the child just before exec
// (async-signal-safe calls only).
ChildResult RunProgram(std::vector<std::string> args, const std::vector<std::string>& env, void (*limit)()) {
  args.insert(args.begin(), BuiltProgram().string());
  childLimit = limit;
  return RunChild(std::move(args), env, GuardAndLimit);
}

const std::string kOffline = "--version-url=http://127.0.0.1:9/version";

TEST(FileSizeLimit, TheGameCarriesOnAsOnAFullDiskAndKeepsTheLastSave) {
  TempDir dir;
  const std::vector<std::string> session = {"--headless", "--frames", "120", "--seed", "3", "--data-dir",
                                            dir.path().string(), kOffline};
  ChildResult first = RunProgram(session, {}, nullptr);
  ASSERT_TRUE(WIFEXITED(first.status) && WEXITSTATUS(first.status) == 0) << DescribeStatus(first.status) << first.out;
  const fs::path save = dir.path() / "data" / "Data" / "velmora.dat";
  const std::string saved = readAll(save);
  ASSERT_FALSE(saved.empty());

  // The save and the log are both larger than this: every write of them fails with EFBIG.
  ChildResult limited = RunProgram(session, {}, [] {
    rlimit small{100, 100};
    ::setrlimit(RLIMIT_FSIZE, &small);
  });
  EXPECT_TRUE(WIFEXITED(limited.status) && WEXITSTATUS(limited.status) == 0)
      << "ended by " << DescribeStatus(limited.status) << "\n" << limited.out;
  EXPECT_NE(limited.out.find("Could not save the game to " + save.string()), std::string::npos) << limited.out;
  EXPECT_EQ(readAll(save), saved) << "the last save is untouched";
  EXPECT_EQ(namesIn(save.parent_path()), std::vector<std::string>{"velmora.dat"}) << "no temporary left";
}

TEST(NoHomeDirectory, WithoutHomeTheHomeComesFromThePasswordDatabase) {
  // As in a service or a container that starts the program without HOME.
  const char* home = std::getenv("HOME");
  const std::string kept = home ? home : "";
  ::unsetenv("HOME");
  const fs::path found = platform::Paths::homeDirectory();
  if (!kept.empty()) ::setenv("HOME", kept.c_str(), 1);
  passwd* entry = ::getpwuid(::getuid());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(found, fs::path(entry->pw_dir));
  EXPECT_NE(found, fs::temp_directory_path());
}

TEST(NoHomeDirectory, AnAccountWithoutOneIsToldSoAndNothingIsWritten) {
  if (::getuid() != 0) GTEST_SKIP() << "needs root, to run as an account the password database lacks";
  TempDir tmp;
  ::chmod(tmp.path().c_str(), 0777);
  ChildResult r = RunProgram({"--headless", "--frames", "30", kOffline},
                     {"HOME=", "XDG_DATA_HOME=", "XDG_CACHE_HOME=", "XDG_CONFIG_HOME=", "TMPDIR=" + tmp.path().string()},
                     [] {
                       // An id no account has (checked below, once the child is done).
                       if (::setgid(54321) != 0 || ::setuid(54321) != 0) ::_exit(126);
                     });
  ASSERT_EQ(::getpwuid(54321), nullptr) << "uid 54321 has an account here";
  if (WIFEXITED(r.status) && WEXITSTATUS(r.status) == 126) GTEST_SKIP() << "cannot change to another account";
  EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 1) << DescribeStatus(r.status) << "\n" << r.out;
  EXPECT_NE(r.out.find("velmora: there is no home directory for user 54321"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("--data-dir DIR"), std::string::npos) << "the message names a way out";
  EXPECT_TRUE(namesIn(tmp.path()).empty()) << "nothing goes to the temporary folder";
}

}  // namespace
}  // namespace velmora::test
