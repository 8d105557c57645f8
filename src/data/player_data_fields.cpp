#include "data/player_data_fields.h"

#include <array>

namespace velmora {

namespace {

using Strings = std::vector<std::string>;
using Ints = std::vector<int>;

template <class T>
PlayerDataField row(std::string_view name, int since, T PlayerData::*member, T initial) {
  return {name, {}, since, PlayerDataField::Of<T>{member, std::move(initial)}};
}

template <class T>
PlayerDataField list(std::string_view name, std::string_view entryPrefix, int since, std::vector<T> PlayerData::*member,
                     std::vector<T> initial) {
  return {name, entryPrefix, since, PlayerDataField::Of<std::vector<T>>{member, std::move(initial)}};
}

using P = PlayerData;

}  // namespace

std::span<const PlayerDataField> PlayerDataFields() {
  // Version 6 brought the totals, 7 the block style, 8 the Easy and Hard bests and the
  // difficulty, 9 the multiplier, the power-up durations and the challenges.
  static const std::array fields = {
      row("playerName", 0, &P::playerName, std::string("tempPlayer")),
      row("highScore", 0, &P::highScore, 0.0f),
      row("highScoreEasy", 8, &P::highScoreEasy, 0.0f),
      row("highScoreHard", 8, &P::highScoreHard, 0.0f),
      row("selectedDifficulty", 8, &P::selectedDifficulty, 1),
      row("currency", 0, &P::currency, 100),
      row("keys", 0, &P::keys, 5),
      row("isMusicEnabled", 0, &P::isMusicEnabled, true),
      row("isSoundEnabled", 0, &P::isSoundEnabled, true),
      row("isVibrationEnabled", 0, &P::isVibrationEnabled, true),
      row("alternateControlMode", 0, &P::alternateControlMode, false),
      row("graphicsMode", 0, &P::graphicsMode, true),
      row("orientationMode", 0, &P::orientationMode, false),
      row("scoreMultiplierLevel", 9, &P::scoreMultiplierLevel, 1),
      row("score2xDuration", 9, &P::score2xDuration, 5),
      row("shieldDuration", 9, &P::shieldDuration, 5),
      list("currentChallengeIDs", "currentChallengeID_", 9, &P::currentChallengeIDs, Strings{"", "", ""}),
      list("completedChallengeIDs", "completedChallengeID_", 9, &P::completedChallengeIDs, Strings{}),
      list("currentChallengeStatuses", "currentChallengeStatus_", 9, &P::currentChallengeStatuses, Ints{-1, -1, -1}),
      row("totalGamesPlayed", 6, &P::totalGamesPlayed, 0),
      row("totalCollectiblesCollected", 6, &P::totalCollectiblesCollected, 0),
      row("selectedSkinID", 0, &P::selectedSkinID, std::string("1")),
      row("selectedThemeID", 0, &P::selectedThemeID, std::string("c_1")),
      row("selectedBlockID", 7, &P::selectedBlockID, std::string("b_1")),
      // Each list of owned ids starts with the matching equipped id.
      list("unlockedSkinIds", "unlockedSkinId_", 0, &P::unlockedSkinIds, Strings{"1"}),
      list("unlockedThemeIds", "unlockedThemeId_", 0, &P::unlockedThemeIds, Strings{"c_1"}),
      list("unlockedBlockIds", "unlockedBlockId_", 7, &P::unlockedBlockIds, Strings{"b_1"}),
  };
  return fields;
}

}  // namespace velmora
