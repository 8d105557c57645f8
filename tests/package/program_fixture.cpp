#include "program_fixture.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace velmora::test {

namespace fs = std::filesystem;

ChildResult RunChild(std::vector<std::string> argv, const std::vector<std::string>& env) {
  ChildResult result;
  TempDir dir;
  const fs::path outFile = dir.path() / "out.txt";
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  // The environment is built here: between fork and exec only async-signal-safe calls.
  std::vector<std::string> vars;
  for (char** e = environ; *e; ++e) {
    const std::string var = *e;
    bool replaced = false;
    for (const std::string& change : env)
      if (var.rfind(change.substr(0, change.find('=') + 1), 0) == 0) replaced = true;
    if (!replaced) vars.push_back(var);
  }
  for (const std::string& change : env)
    if (change.back() != '=') vars.push_back(change);
  std::vector<char*> envp;
  for (auto& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return result;
  if (pid == 0) {
    rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    const int fd = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      dup2(fd, STDOUT_FILENO);
      dup2(fd, STDERR_FILENO);
    }
    execve(args[0], args.data(), envp.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  result.exited = WIFEXITED(status);
  result.code = result.exited ? WEXITSTATUS(status) : -1;
  result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  result.out = readAll(outFile);
  return result;
}

fs::path BuiltProgram() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "velmora"; }

bool InstallInto(const fs::path& prefix, std::string* output) {
  ChildResult r = RunChild({VELMORA_CMAKE_COMMAND, "--install", VELMORA_BUILD_DIR, "--prefix", prefix.string()});
  if (output) *output = r.out;
  return r.exited && r.code == 0;
}

fs::path FindFile(const fs::path& dir, const std::string& prefix, const std::string& suffix) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix) && name.ends_with(suffix)) return entry.path();
  }
  return {};
}

}  // namespace velmora::test
