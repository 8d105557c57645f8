#pragma once
// The game's nine achievements: what each asks of the player record, and the texts the
// service's screens show (the title, and the goal under it). The order is the
// order of unlocking and of the screens.

#include <span>
#include <string_view>

#include "data/player_data.h"

namespace velmora {

enum class AchievementGoal { BestScore, GamesPlayed, PowerupsPickedUp };

struct AchievementDefinition {
  std::string_view id;           // GPGSIds
  std::string_view title;        // "25 games played"
  std::string_view description;  // "Play 25 games"
  AchievementGoal goal;
  int threshold;
};

std::span<const AchievementDefinition> AchievementDefinitions();
// The definition of an identifier, or nullptr.
const AchievementDefinition* FindAchievementDefinition(std::string_view id);
// Whether the record meets the definition's threshold (the Normal best counts for scores).
bool IsEarned(const AchievementDefinition& definition, const PlayerData& record);

}  // namespace velmora
