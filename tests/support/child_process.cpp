/*
 * Runs a program to its end and returns its output and how it ended. Arguments and environment are
 * laid out before the fork, and the child sends stdout and stderr into one pipe. The parent reads
 * to end of file before it waits, as a child that fills an unread pipe would block and never exit.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace velmora::test {

namespace fs = std::filesystem;

// Goes two folders up from the running test binary: /b/tests/t gives /b/velmora.
fs::path BuiltProgram() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "velmora"; }

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> vars;
  for (char** e = environ; *e; ++e) {
    const std::string var = *e;
    bool changed = false;
    // The '=' is part of the comparison, so a change to HOME leaves HOMEPAGE alone.
    for (const std::string& c : changes) changed = changed || var.rfind(c.substr(0, c.find('=') + 1), 0) == 0;
    if (!changed) vars.push_back(var);
  }
  // A change written as "NAME=" removes the variable.
  for (const std::string& c : changes)
    if (c.back() != '=') vars.push_back(c);
  return vars;
}

ChildResult RunChild(std::vector<std::string> argv, const std::vector<std::string>& env, void (*beforeExec)()) {
  ChildResult result;
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  // Built here: between fork and exec only async-signal-safe calls.
  std::vector<std::string> vars = ChildEnvironment(env);
  std::vector<char*> envp;
  for (auto& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  int out[2];
  // Close-on-exec drops the pipe's own descriptors at execve, while the copies made by dup2 stay
  // open.
  if (::pipe2(out, O_CLOEXEC) != 0) return result;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(out[0]);
    ::close(out[1]);
    return result;
  }
  if (pid == 0) {
    rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(out[1], STDERR_FILENO);
    if (beforeExec) beforeExec();
    ::execve(args[0], args.data(), envp.data());
    ::_exit(127);
  }
  ::close(out[1]);
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    result.out.append(buffer, static_cast<size_t>(n));
  }
  ::close(out[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = status;
  result.exited = WIFEXITED(status);
  result.code = result.exited ? WEXITSTATUS(status) : -1;
  result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return result;
}

}  // namespace velmora::test
