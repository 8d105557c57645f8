#include "program_fixture.h"

namespace velmora::test {

namespace fs = std::filesystem;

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
