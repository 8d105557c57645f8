#pragma once
// Installs this build and finds what the program left behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/child_process.h"
#include "support/test_engine.h"
#include "support/test_files.h"

namespace velmora::test {

// `cmake --install` of this build into prefix; the tool's output on failure.
bool InstallInto(const std::filesystem::path& prefix, std::string* output);

// The first file in dir whose name starts with prefix and ends with suffix; empty when none.
std::filesystem::path FindFile(const std::filesystem::path& dir, const std::string& prefix,
                               const std::string& suffix = "");

}  // namespace velmora::test
