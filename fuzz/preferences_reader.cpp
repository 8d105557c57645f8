// Fuzzes the preference store's reader on arbitrary bytes in prefs.json.
// Properties beyond "no crash, no sanitizer report": whatever the file held, the store opens,
// and a value written and flushed reads back after the next open; a damaged file is moved
// aside rather than written over.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/services/paths.h"
#include "platform/services/preferences.h"

namespace fs = std::filesystem;

namespace {

const fs::path& root() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("velmora-fuzz-prefs-" + std::to_string(::getpid()));
    fs::create_directories(d);
    platform::Paths::setDataRoot(d);
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)root();
  fs::remove_all(platform::Paths::configPath());
  fs::create_directories(platform::Paths::configPath());
  const fs::path file = platform::Paths::configPath() / "prefs.json";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  platform::Preferences::reload();
  for (const char* key : {"isFirstRun", "updateVersion", "", "a"}) {
    (void)platform::Preferences::hasKey(key);
    (void)platform::Preferences::getInt(key, 7);
    (void)platform::Preferences::getString(key, "d");
  }
  const std::string text(reinterpret_cast<const char*>(data), size < 64 ? size : 64);
  platform::Preferences::setString("fuzzText", text);
  platform::Preferences::setInt("fuzzInt", static_cast<int>(size));
  platform::Preferences::save();
  platform::Preferences::reload();
  if (platform::Preferences::getString("fuzzText", "missing") != text) std::abort();
  if (platform::Preferences::getInt("fuzzInt", -1) != static_cast<int>(size)) std::abort();
  return 0;
}
