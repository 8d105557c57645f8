#include "platform/services/paths.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "platform/core/log.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

std::mutex g_mutex;
fs::path g_root;
unsigned g_generation = 0;

bool absoluteVariable(const char* variable) {
  const char* v = std::getenv(variable);
  return v && *v && fs::path(v).is_absolute();
}

fs::path xdg(const char* variable, const char* fallback) {
  if (absoluteVariable(variable)) return std::getenv(variable);
  fs::path home = Paths::homeDirectory();
  return home.empty() ? fs::path() : home / fallback;
}

fs::path ensure(fs::path dir) {
  if (dir.empty()) return dir;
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
  fs::path base = xdg(variable, fallback);
  if (base.empty()) {
    // Never a shared folder in its place: start-up refuses first (layoutProblem).
    static bool told = false;
    if (!std::exchange(told, true)) Log::error(Paths::layoutProblem());
    return {};
  }
  return ensure(base / "velmora");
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

fs::path Paths::homeDirectory() {
  const char* h = std::getenv("HOME");
  if (h && *h && fs::path(h).is_absolute()) return h;
  // As the shell and the XDG libraries do when HOME is not set: the password database's entry.
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  int code;
  while ((code = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
         buffer.size() < (size_t{1} << 20))
    buffer.resize(buffer.size() * 2);
  if (code != 0 || !found || !entry.pw_dir || !fs::path(entry.pw_dir).is_absolute()) return {};
  // Accounts without one name a folder that is not there ("/nonexistent").
  std::error_code ec;
  if (!fs::is_directory(entry.pw_dir, ec)) return {};
  return entry.pw_dir;
}

std::string Paths::layoutProblem() {
  {
    std::lock_guard lock(g_mutex);
    if (!g_root.empty()) return {};
  }
  if (absoluteVariable("XDG_DATA_HOME") && absoluteVariable("XDG_CACHE_HOME") && absoluteVariable("XDG_CONFIG_HOME"))
    return {};
  if (!homeDirectory().empty()) return {};
  return "there is no home directory for user " + std::to_string(::getuid()) +
         " (HOME does not name one and the password database has none), so there is no place for the save, the "
         "settings and the log; set HOME, or start with --data-dir DIR or --portable";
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
