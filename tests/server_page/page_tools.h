#pragma once
// The outside programs that judge the pages (tidy, Chromium), found on PATH, and the pages
// written where a person can open them after the run.

#include <filesystem>
#include <optional>
#include <string>

namespace velmora::test {

// The first executable `name` on PATH; none when it is not installed.
std::optional<std::filesystem::path> FindProgram(const std::string& name);

// The folder the page tests leave their files in: $VELMORA_TEST_TMP/pages (created).
std::filesystem::path PageOutputDir();

}  // namespace velmora::test
