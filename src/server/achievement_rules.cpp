#include "server/achievement_rules.h"

#include <array>

namespace velmora::server {

namespace {

using M = AchievementMeasure;

constexpr std::array kRules{
    AchievementRule{"achievement_score_50", M::BestNormalScore, 50},
    AchievementRule{"achievement_score_100", M::BestNormalScore, 100},
    AchievementRule{"achievement_score_150", M::BestNormalScore, 150},
    AchievementRule{"achievement_score_200", M::BestNormalScore, 200},
    AchievementRule{"achievement_played_25_games", M::RunsPlayed, 25},
    AchievementRule{"achievement_played_50_games", M::RunsPlayed, 50},
    AchievementRule{"achievement_played_100_games", M::RunsPlayed, 100},
    AchievementRule{"achievement_pickup_50_collectibles", M::PowerupsPicked, 50},
    AchievementRule{"achievement_pickup_100_collectibles", M::PowerupsPicked, 100},
};

}  // namespace

std::span<const AchievementRule> AchievementRules() { return kRules; }

const AchievementRule* FindAchievementRule(std::string_view id) {
  for (const AchievementRule& rule : kRules)
    if (rule.id == id) return &rule;
  return nullptr;
}

bool IsEarned(const AchievementRule& rule, const PlayerTotals& totals) {
  switch (rule.measure) {
    case M::BestNormalScore: return totals.bestNormalTenths >= 0 && totals.bestNormalTenths >= rule.threshold * 10;
    case M::RunsPlayed: return totals.acceptedRuns >= rule.threshold;
    case M::PowerupsPicked: return totals.powerupsPicked >= rule.threshold;
  }
  return false;
}

}  // namespace velmora::server
