#pragma once
// Runs the velmora program (or a tool) as a child process and reads what it left behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/test_engine.h"
#include "support/test_files.h"

namespace velmora::test {

struct ChildResult {
  bool exited = false;
  int code = -1;    // exit status when exited
  int signal = 0;   // the signal that ended it otherwise
  std::string out;  // stdout and stderr together
};

// argv[0] is the program's path. `env` entries ("NAME=value", or "NAME=" to remove NAME)
// change the child's environment only. The child never dumps core.
ChildResult RunChild(std::vector<std::string> argv, const std::vector<std::string>& env = {});

// The velmora program of this build, beside the test programs' folder.
std::filesystem::path BuiltProgram();

// `cmake --install` of this build into prefix; the tool's output on failure.
bool InstallInto(const std::filesystem::path& prefix, std::string* output);

// The first file in dir whose name starts with prefix and ends with suffix; empty when none.
std::filesystem::path FindFile(const std::filesystem::path& dir, const std::string& prefix,
                               const std::string& suffix = "");

}  // namespace velmora::test
