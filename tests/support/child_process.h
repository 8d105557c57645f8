#pragma once
// Runs the velmora program of this build (or a tool) as a child process and collects what it said.

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::test {

struct ChildResult {
  bool exited = false;
  int code = -1;    // exit status when exited
  int signal = 0;   // the signal that ended it otherwise
  int status = -1;  // the raw wait status
  std::string out;  // stdout and stderr together
};

// The velmora program of this build, beside the test programs' folder.
std::filesystem::path BuiltProgram();

// This process's environment with `changes` applied: "NAME=value" sets NAME, "NAME=" removes it.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& changes);

// argv[0] is the program's path. The child never dumps core, and its output comes through a
// pipe, so a file size limit set in it does not cut what it says. `beforeExec` runs in the
// child just before exec (async-signal-safe calls only): limits, another account, an alarm.
ChildResult RunChild(std::vector<std::string> argv, const std::vector<std::string>& env = {},
                     void (*beforeExec)() = nullptr);

}  // namespace velmora::test
