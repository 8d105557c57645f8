#include "platform/services/paths.h"

#include <cstdlib>
#include <mutex>
#include <system_error>
#include <utility>

#include "platform/core/log.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

std::mutex g_mutex;
fs::path g_root;
unsigned g_generation = 0;

fs::path home() {
  const char* h = std::getenv("HOME");
  if (h && *h) return h;
  return fs::temp_directory_path();
}

fs::path xdg(const char* variable, const char* fallback) {
  const char* v = std::getenv(variable);
  if (v && *v && fs::path(v).is_absolute()) return v;
  return home() / fallback;
}

fs::path ensure(fs::path dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) Log::warning("cannot create directory " + dir.string() + ": " + ec.message());
  return dir;
}

fs::path resolve(const char* rootSub, const char* variable, const char* fallback) {
  fs::path root;
  {
    std::lock_guard lock(g_mutex);
    root = g_root;
  }
  if (!root.empty()) return ensure(root / rootSub);
  return ensure(xdg(variable, fallback) / "velmora");
}

}  // namespace

void Paths::setDataRoot(fs::path dir) {
  if (!dir.empty()) {
    std::error_code ec;
    fs::path abs = fs::absolute(dir, ec);
    if (!ec) dir = abs.lexically_normal();
  }
  std::lock_guard lock(g_mutex);
  g_root = std::move(dir);
  ++g_generation;
}

unsigned Paths::rootGeneration() {
  std::lock_guard lock(g_mutex);
  return g_generation;
}

fs::path Paths::programDirectory() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

bool Paths::portableMarkerPresent() {
  fs::path dir = programDirectory();
  std::error_code ec;
  return !dir.empty() && fs::exists(dir / "portable.txt", ec);
}

fs::path Paths::installedAssetsPath() {
#ifdef VELMORA_INSTALLED_ASSETS
  fs::path dir = programDirectory();
  if (dir.empty()) return {};
  fs::path assets = (dir / VELMORA_INSTALLED_ASSETS).lexically_normal();
  std::error_code ec;
  // The settings file is what every start reads first: without it the folder is not ours.
  if (fs::is_regular_file(assets / "Settings" / "game.json", ec)) return assets;
#endif
  return {};
}

fs::path Paths::persistentDataPath() { return resolve("data", "XDG_DATA_HOME", ".local/share"); }
fs::path Paths::temporaryCachePath() { return resolve("cache", "XDG_CACHE_HOME", ".cache"); }
fs::path Paths::configPath() { return resolve("config", "XDG_CONFIG_HOME", ".config"); }

}  // namespace platform
