/*
 * Walks the directories of PATH to find an executable and prepares the page folder, each steered
 * by one environment variable with a fallback when it is unset.
 */
#include "page_tools.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace velmora::test {

namespace fs = std::filesystem;

std::optional<fs::path> FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "/usr/bin:/bin";
  while (!dirs.empty()) {
    const size_t colon = dirs.find(':');
    const fs::path candidate = fs::path(std::string(dirs.substr(0, colon))) / name;
    // An empty PATH entry, as in "/a::/b", leaves a bare name without a parent path and is
    // skipped.
    if (!candidate.parent_path().empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) break;
    dirs.remove_prefix(colon + 1);
  }
  return std::nullopt;
}

fs::path PageOutputDir() {
  const char* root = std::getenv("VELMORA_TEST_TMP");
  const fs::path dir = fs::path(root ? root : ".") / "pages";
  fs::create_directories(dir);
  return dir;
}

}  // namespace velmora::test
