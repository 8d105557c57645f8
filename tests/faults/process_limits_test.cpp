// The program under limits of its process: a file size limit (ulimit -f), and an account with
// no home directory. Each runs the velmora program of this build as a child.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "faults_fixture.h"
#include "platform/services/paths.h"
#include "support/test_engine.h"
#include "support/test_files.h"

extern char** environ;

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

struct Ran {
  int status = -1;
  std::string out;  // stdout and stderr
};

// Runs the program with args; `env` entries "NAME=value" are set, "NAME=" removed.
// `limit` runs in the child just before exec (async-signal-safe calls only).
Ran RunProgram(std::vector<std::string> args, const std::vector<std::string>& env, void (*limit)()) {
  args.insert(args.begin(), (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "velmora").string());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> vars;
  for (char** e = environ; *e; ++e) {
    const std::string var = *e;
    bool changed = false;
    for (const std::string& c : env) changed = changed || var.rfind(c.substr(0, c.find('=') + 1), 0) == 0;
    if (!changed) vars.push_back(var);
  }
  for (const std::string& c : env)
    if (c.back() != '=') vars.push_back(c);
  std::vector<char*> envp;
  for (auto& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  Ran ran;
  // A pipe, not a file: a file size limit does not cut what the child says.
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return ran;
  const pid_t pid = ::fork();
  if (pid < 0) return ran;
  if (pid == 0) {
    rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(out[1], STDERR_FILENO);
    // A deadlock guard only: every run here ends within seconds.
    ::alarm(300);
    if (limit) limit();
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(out[1]);
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    ran.out.append(buffer, static_cast<size_t>(n));
  }
  ::close(out[0]);
  while (::waitpid(pid, &ran.status, 0) < 0 && errno == EINTR) {
  }
  return ran;
}

const std::string kOffline = "--version-url=http://127.0.0.1:9/version";

TEST(FileSizeLimit, TheGameCarriesOnAsOnAFullDiskAndKeepsTheLastSave) {
  TempDir dir;
  const std::vector<std::string> session = {"--headless", "--frames", "120", "--seed", "3", "--data-dir",
                                            dir.path().string(), kOffline};
  Ran first = RunProgram(session, {}, nullptr);
  ASSERT_TRUE(WIFEXITED(first.status) && WEXITSTATUS(first.status) == 0) << DescribeStatus(first.status) << first.out;
  const fs::path save = dir.path() / "data" / "Data" / "velmora.dat";
  const std::string saved = readAll(save);
  ASSERT_FALSE(saved.empty());

  // The save and the log are both larger than this: every write of them fails with EFBIG.
  Ran limited = RunProgram(session, {}, [] {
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
  Ran r = RunProgram({"--headless", "--frames", "30", kOffline},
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
