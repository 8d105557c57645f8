#pragma once
// PlayerData: the one persistent record of the player's progress and settings. Every part of
// the game reads and changes its fields directly (through GameManager.Instance.playerData) and
// then has the whole record saved.
//
// Its save form is its own: GetObjectData lists the members of the save file's class record,
// and the reading constructor takes them back, applying the save-file version gates (members
// that older versions did not write get their initial values). Only "SaveVersion" and
// "GameVersion" have fallbacks; any other member that the stored version requires and that is
// missing or of the wrong kind fails the whole read. Every field is a row of
// PlayerDataFields() (player_data_fields.h): its initial value and the version that brought
// it are given there, not here.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nrbf/document.h"
#include "platform/nrbf/writer.h"

namespace velmora {

// The versions a save file carries ("SaveVersion", "GameVersion").
struct SaveFileVersions {
  int saveVersion = 0;
  std::string applicationVersion;
  friend bool operator==(const SaveFileVersions&, const SaveFileVersions&) = default;
};

class PlayerData {
 public:
  static constexpr std::string_view kClassName = "Velmora.PlayerData";
  // The reading constructor's gates assume this is the newest format.
  static constexpr int kLatestSaveVersion = 9;

  // A new record with the initial values (PlayerDataInitializer).
  PlayerData();
  // Reads the save form. `stored` receives the file's "SaveVersion" (0 when absent or not an
  // integer) and "GameVersion" ("0.0.0" when absent or not a string). Throws
  // platform::nrbf::FormatError naming the member when the read fails; nothing is produced then.
  PlayerData(const platform::nrbf::MemberReader& info, SaveFileVersions& stored);

  void PlayerDataInitializer();
  // Adds every member of the save form, in order. `written` gives "SaveVersion" and
  // "GameVersion" (the latest version and the running application's, whatever was read).
  void GetObjectData(platform::nrbf::MemberList& info, const SaveFileVersions& written) const;

  // Scalars start at zero only so that no member is ever indeterminate; both constructors set
  // every field.
  std::string playerName;
  float highScore{};
  float highScoreEasy{};
  float highScoreHard{};
  int selectedDifficulty{};  // a GameMode (game_types.h), stored as its number
  int currency{};
  int keys{};
  bool isMusicEnabled{};
  bool isSoundEnabled{};
  bool isVibrationEnabled{};
  bool alternateControlMode{};
  bool graphicsMode{};     // true: high quality
  bool orientationMode{};  // false: portrait, true: landscape
  int scoreMultiplierLevel{};
  int score2xDuration{};
  int shieldDuration{};
  std::vector<std::string> currentChallengeIDs;
  std::vector<std::string> completedChallengeIDs;
  std::vector<int> currentChallengeStatuses;
  int totalGamesPlayed{};
  int totalCollectiblesCollected{};
  std::string selectedSkinID;
  std::string selectedThemeID;
  std::string selectedBlockID;
  std::vector<std::string> unlockedSkinIds;
  std::vector<std::string> unlockedThemeIds;
  std::vector<std::string> unlockedBlockIds;

  // Field by field; the floats compare as floats.
  friend bool operator==(const PlayerData&, const PlayerData&) = default;
};

}  // namespace velmora
