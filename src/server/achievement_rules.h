#pragma once
// The nine achievements as the server checks them against a player's accepted runs (pilot runs
// count for none). The same thresholds as the game's own table; a test keeps the two equal.

#include <cstdint>
#include <span>
#include <string_view>

namespace velmora::server {

enum class AchievementMeasure { BestNormalScore, RunsPlayed, PowerupsPicked };

struct AchievementRule {
  std::string_view id;
  AchievementMeasure measure;
  int64_t threshold;  // points for scores, a count otherwise
};

struct PlayerTotals {
  int64_t bestNormalTenths = -1;  // -1: no accepted run on Normal
  int64_t acceptedRuns = 0;
  int64_t powerupsPicked = 0;
};

std::span<const AchievementRule> AchievementRules();
const AchievementRule* FindAchievementRule(std::string_view id);
bool IsEarned(const AchievementRule& rule, const PlayerTotals& totals);

}  // namespace velmora::server
