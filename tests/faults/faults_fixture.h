#pragma once
// Shared pieces of the fault tests: the long form switch, child processes, a file size limit.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "support/file_size_limit.h"

namespace velmora::test {

// VELMORA_LONG=1 (scripts/test --long) runs the long forms.
inline bool LongForm() {
  const char* v = std::getenv("VELMORA_LONG");
  return v && std::strcmp(v, "1") == 0;
}
inline int Rounds(int shortForm, int longForm) { return LongForm() ? longForm : shortForm; }

// Runs body in a forked child and returns its wait status. The child's gtest failures are
// printed as usual and make it exit with 1, so the parent only checks the status.
inline int InChild(const std::function<void()>& body) {
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    body();
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// InChild with a deadlock guard: a child still running after `guardSeconds` (far beyond what
// the body needs on any machine) dies of SIGALRM, so a hang fails the test instead of stalling
// the suite. The guard never decides a result that finishing would decide.
inline int InChildGuarded(unsigned guardSeconds, const std::function<void()>& body) {
  return InChild([&] {
    ::alarm(guardSeconds);
    body();
  });
}

inline std::string DescribeStatus(int status) {
  if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("signal ") + strsignal(WTERMSIG(status));
  return "status " + std::to_string(status);
}

}  // namespace velmora::test
