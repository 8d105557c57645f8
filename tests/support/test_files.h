#pragma once
// Whole-file reads and writes for tests that look at what the game left on disk.

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::test {

// The file's bytes; empty when it cannot be read.
std::string readAll(const std::filesystem::path& file);
// Replaces the file with the bytes, creating its folder.
void writeAll(const std::filesystem::path& file, const std::string& bytes);
// The names in a folder, sorted; none when it does not exist.
std::vector<std::string> namesIn(const std::filesystem::path& dir);

}  // namespace velmora::test
