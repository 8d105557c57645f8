#include "data/game_config.h"

#include <set>
#include <system_error>
#include <vector>

#include "data/save_file.h"
#include "platform/services/application.h"
#include "platform/services/atomic_file.h"
#include "platform/services/paths.h"
#include "platform/services/preferences.h"
#include "platform/core/screen.h"

namespace velmora {

using platform::Log;
using platform::Preferences;

int CurrentRefreshRate() { return platform::Screen::currentRefreshRate(); }

void registerGameConfigComponents() { platform::ComponentTypes::add<GameConfig>("GameConfig"); }

namespace {

// A path setting: '/' and then a relative path that stays below its base.
bool isSafeSubpath(std::string_view setting) {
  if (setting.size() < 2 || setting.front() != '/') return false;
  std::filesystem::path rest(setting.substr(1));
  if (rest.is_absolute()) return false;
  for (const auto& part : rest)
    if (part == ".." || part == "." || part.empty()) return false;
  return true;
}

std::filesystem::path subpath(std::string_view setting, std::string_view fallback) {
  if (!isSafeSubpath(setting)) {
    Log::error("GameConfig: path setting \"" + std::string(setting) + "\" is not '/' and a relative path; using \"" +
               std::string(fallback) + "\"");
    setting = fallback;
  }
  return std::filesystem::path(setting.substr(1));
}

}  // namespace

void GameConfig::Configure(platform::Fields& fields) {
  fields.read("latestSaveFileVersion", latestSaveFileVersion);
  fields.read("saveDataDirectory", saveDataDirectory);
  fields.read("saveDataFile", saveDataFile);
  for (auto [key, value] : {std::pair{"saveDataDirectory", &saveDataDirectory}, std::pair{"saveDataFile", &saveDataFile}})
    if (!isSafeSubpath(*value)) fields.fail(key, "must be '/' followed by a relative path without \".\" or \"..\"");
}

void GameConfig::Awake() {
  platform::Time::setTargetFrameRate(60);
  Log::line("Current Screen Refresh Rate :: " + std::to_string(CurrentRefreshRate()));
  if (!registerInstance(this)) return;
  // Saves are synchronous, so no save of this process is under way at creation.
  const std::filesystem::path file = SaveFilePath();
  std::string error;
  std::vector<std::filesystem::path> removed = RemoveInterruptedSaves(file, &error);
  if (!removed.empty()) {
    std::string names;
    for (const auto& p : removed) names += (names.empty() ? "" : ", ") + p.filename().string();
    Log::line("Removed " + std::to_string(removed.size()) + " temporary file(s) that an interrupted save left beside " +
              file.string() + ": " + names);
  }
  if (!error.empty())
    Log::warning("Could not clear what interrupted saves left beside " + file.string() + " (" + error + ")");
}

// --- preferences -------------------------------------------------------------------------

int GameConfig::getInt(std::string_view key, int defaultValue) {
  if (Preferences::hasKey(key)) return Preferences::getInt(key, defaultValue);
  setInt(key, defaultValue);
  return defaultValue;
}

void GameConfig::setInt(std::string_view key, int value) {
  Preferences::setInt(key, value);
  // The end of a run sets three counters: one write of the store for all of them.
  Preferences::saveAtEndOfFrame();
}

bool GameConfig::CheckForFirstRun() {
  if (Preferences::getInt(prefs::isFirstRun, 1) != 1) return false;
  setInt(prefs::isFirstRun, 0);
  return true;
}

void GameConfig::SetFreeRewardCounter(int value) { setInt(prefs::freeRewardCounter, value); }
int GameConfig::GetFreeRewardCounter() { return getInt(prefs::freeRewardCounter, 0); }
void GameConfig::SetInterstitialAdCounter(int value) { setInt(prefs::interstitialAdCounter, value); }
int GameConfig::GetInterstitialAdCounter() { return getInt(prefs::interstitialAdCounter, 0); }
void GameConfig::SetCurrentSessionGames(int value) { setInt(prefs::currentSessionGames, value); }
int GameConfig::GetCurrentSessionGames() { return getInt(prefs::currentSessionGames, 0); }
void GameConfig::SetRateGameTracker(int value) { setInt(prefs::rateGameTracker, value); }
int GameConfig::GetRateGameTracker() { return getInt(prefs::rateGameTracker, 0); }
void GameConfig::SetNotificationIdentifier(int value) { setInt(prefs::notificationIdentifier, value); }
int GameConfig::GetNotificationIdentifier() { return getInt(prefs::notificationIdentifier, -1); }

void GameConfig::SetUpdateVersion(std::string_view value) {
  Preferences::setString(prefs::updateVersion, value);
  Preferences::saveAtEndOfFrame();
}

std::string GameConfig::GetUpdateVersion() {
  if (Preferences::hasKey(prefs::updateVersion)) return Preferences::getString(prefs::updateVersion);
  std::string version(platform::Application::version());
  SetUpdateVersion(version);
  return version;
}

// --- save file ---------------------------------------------------------------------------

std::filesystem::path GameConfig::SaveDirectoryPath() const {
  return platform::Paths::persistentDataPath() / subpath(saveDataDirectory, "/Data");
}

std::filesystem::path GameConfig::SaveFilePath() const {
  return SaveDirectoryPath() / subpath(saveDataFile, "/velmora.dat");
}

namespace {

// Save files that this process must not write: they could not be read, so they may hold
// progress that a new record would replace. Process-wide, as a scene reload makes a new
// GameConfig but is the same session.
std::set<std::filesystem::path>& blockedSaveFiles() {
  static std::set<std::filesystem::path> files;
  return files;
}

// Save files whose last save failed, and those whose player was told about a failure (once a
// session: a full disk fails every save after it too).
std::set<std::filesystem::path>& failedSaveFiles() {
  static std::set<std::filesystem::path> files;
  return files;
}
std::set<std::filesystem::path>& toldSaveFiles() {
  static std::set<std::filesystem::path> files;
  return files;
}

constexpr std::string_view kSaveFailedMessage =
    "Your progress could not be saved. It is kept while the game runs, and saving is tried again after each change.";

constexpr std::string_view kSavingBlockedMessage =
    "Your saved progress could not be read, so it has been left untouched. "
    "Nothing will be saved until the game is started again.";

}  // namespace

bool GameConfig::IsSavingBlocked() const { return blockedSaveFiles().contains(SaveFilePath()); }

std::string GameConfig::SavingBlockedMessage() const {
  return IsSavingBlocked() ? std::string(kSavingBlockedMessage) : std::string();
}

std::string GameConfig::TakeSaveFailedMessage() {
  const std::filesystem::path file = SaveFilePath();
  if (!failedSaveFiles().contains(file) || !toldSaveFiles().insert(file).second) return {};
  return std::string(kSaveFailedMessage);
}

bool GameConfig::SaveGameData(const PlayerData& data) {
  const std::filesystem::path file = SaveFilePath();
  if (blockedSaveFiles().contains(file)) return false;
  failedSaveFiles().erase(file);
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::string error;
  if (ec) {
    error = "cannot create the directory: " + ec.message();
  } else {
    std::vector<uint8_t> bytes =
        EncodeSaveFile(data, {latestSaveFileVersion, std::string(platform::Application::version())});
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Most saves repeat the record on disk (a menu opened, a fetch that changed nothing).
    if (platform::FileHolds(file, text) || platform::WriteFileAtomically(file, text, &error)) return true;
  }
  Log::error("Could not save the game to " + file.string() + " (" + error + "); the progress stays in memory");
  failedSaveFiles().insert(file);
  return false;
}

std::optional<PlayerData> GameConfig::LoadGameData() {
  const std::filesystem::path file = SaveFilePath();
  auto keepOut = [&](const std::string& why) {
    blockedSaveFiles().insert(file);
    Log::error("Save file " + file.string() + " " + why +
               "; it is left in place and this session will not save over it; playing on a new record until the "
               "next start");
    return std::nullopt;
  };
  std::error_code ec;
  const std::filesystem::file_status dir = std::filesystem::status(SaveDirectoryPath(), ec);
  if (dir.type() == std::filesystem::file_type::none) return keepOut("could not be reached (" + ec.message() + ")");

  SaveFileRead read = std::filesystem::is_directory(dir) ? ReadSaveFile(file) : SaveFileRead{};
  switch (read.state) {
    case SaveFileState::Loaded:
      blockedSaveFiles().erase(file);
      currentSaveFileVersion = read.save->stored.saveVersion;
      saveFileApplicationVersion = std::move(read.save->stored.applicationVersion);
      return std::move(read.save->record);
    case SaveFileState::Absent:
      blockedSaveFiles().erase(file);
      return std::nullopt;
    case SaveFileState::Unreadable:
      return keepOut("could not be read (" + read.error + ")");
    case SaveFileState::Damaged:
      break;
  }
  std::string moveError;
  auto aside = MoveAsideUnreadable(file, &moveError);
  if (!aside) return keepOut("is damaged (" + read.error + ") and could not be moved aside (" + moveError + ")");
  blockedSaveFiles().erase(file);
  Log::warning("Save file " + file.string() + " is damaged (" + read.error + "); kept as " + aside->filename().string() +
               "; starting afresh");
  return std::nullopt;
}

}  // namespace velmora
