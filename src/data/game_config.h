#pragma once
// GameConfig: the singleton that keeps the game's progress on the device.
//   - the save file: SaveGameData writes the player record, LoadGameData reads it back;
//   - the save-file version numbers that the record's reader and start-up use;
//   - the counters and markers in the preference store, each getter writing its default
//     when the key is absent; the store is saved at the end of the frame (at once outside a
//     frame), one write for all the changes of a frame.
//
// A save that fails is logged and the game goes on with the record in memory. When the save
// file gives no record, one log line says why and LoadGameData returns nothing, so start-up
// takes the first-run path:
//   - a damaged file (read, and no record) is moved aside as "<file>.unreadable-<UTC time>";
//   - a file that could not be opened or read (permissions, descriptors, I/O) stays where it
//     is, and so does a damaged one that could not be moved: saving is blocked for the rest
//     of the session, so that it is never written over; the next start tries again.
// At creation the instance removes the temporaries that an interrupted save left beside the
// save file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "data/player_data.h"
#include "platform/engine.h"

namespace velmora {

// Preference keys. The last two are written directly by their users, not through GameConfig.
namespace prefs {
inline constexpr std::string_view isFirstRun = "isFirstRun";
inline constexpr std::string_view freeRewardCounter = "freeRewardCounter";
inline constexpr std::string_view interstitialAdCounter = "interstitialAdCounter";
inline constexpr std::string_view currentSessionGames = "currentSessionGames";
inline constexpr std::string_view rateGameTracker = "rateGameTracker";
inline constexpr std::string_view updateVersion = "updateVersion";
inline constexpr std::string_view notificationIdentifier = "notificationIdentifier";
inline constexpr std::string_view ratingAskedOnce = "ratingAskedOnce";
inline constexpr std::string_view directPlayOnLoad = "directPlayOnLoad";
}  // namespace prefs

class GameConfig : public platform::Component, public platform::Singleton<GameConfig> {
 public:
  // --- settings (template fields of the same names) ---
  int latestSaveFileVersion = PlayerData::kLatestSaveVersion;  // written into every save
  // Below the persistent data path; each starts with '/' and names a plain relative path.
  std::string saveDataDirectory = "/Data";
  std::string saveDataFile = "/velmora.dat";

  // --- state ---
  // "SaveVersion" of the record in memory: as read, or latestSaveFileVersion for a new record.
  int currentSaveFileVersion = 0;
  // "GameVersion" of the save that was read ("0.0.0" when it had none); empty on a first run.
  std::string saveFileApplicationVersion;

  // Sets the target frame rate to 60, logs the display's refresh rate, becomes Instance (a
  // second GameConfig removes itself) and clears what an interrupted save left.
  void Awake() override;
  void Configure(platform::Fields& fields) override;

  // True exactly once per installation: the first call on a store without "isFirstRun" = 0.
  bool CheckForFirstRun();

  void SetFreeRewardCounter(int value);
  int GetFreeRewardCounter();
  void SetInterstitialAdCounter(int value);
  int GetInterstitialAdCounter();
  void SetCurrentSessionGames(int value);
  int GetCurrentSessionGames();
  void SetRateGameTracker(int value);
  int GetRateGameTracker();
  void SetUpdateVersion(std::string_view value);
  std::string GetUpdateVersion();  // default: the running application's version
  void SetNotificationIdentifier(int value);
  int GetNotificationIdentifier();  // default: -1

  // Writes the whole record atomically, at once; a file that already holds exactly those bytes
  // is left as it is. False (and one log line) when it could not be saved;
  // the previous save file is then left as it was. False without a line while saving is
  // blocked (the line was written when the load failed).
  bool SaveGameData(const PlayerData& data);
  // The record of the save file; nothing when there is no save file (a first run) or when it
  // gave no record (see the top of this file). Sets the two version fields on success.
  std::optional<PlayerData> LoadGameData();

  // True when this session must not write the save file: it could not be read at start-up (or
  // was damaged and could not be moved aside), and no load has read it since. Holds for every
  // GameConfig of the process with the same save path, so a scene reload keeps it.
  bool IsSavingBlocked() const;
  // For the screens: one or two sentences telling the player so; empty while saving works.
  std::string SavingBlockedMessage() const;
  // After a save that failed (a full disk, a read-only directory): a sentence for the player,
  // given once per session and save path, so that every later failed save stays quiet; empty
  // otherwise. The failures themselves are all logged.
  std::string TakeSaveFailedMessage();

  std::filesystem::path SaveDirectoryPath() const;
  std::filesystem::path SaveFilePath() const;

 private:
  int getInt(std::string_view key, int defaultValue);
  void setInt(std::string_view key, int value);
};

// The display's current refresh rate in Hz (the log line at creation).
int CurrentRefreshRate();

// Registers "GameConfig" for object templates.
void registerGameConfigComponents();

}  // namespace velmora
