/*
 * Holds a fixed table of achievements and checks a player record against it. Each entry names a
 * goal, which selects the record field that IsEarned compares with the entry's threshold. Nothing
 * is stored or unlocked here: a caller walks the table or looks up an identifier, then asks about
 * a record.
 */
#include "meta/achievement_definitions.h"

#include <array>

#include "meta/gpgs_ids.h"

namespace velmora {

namespace {

using G = AchievementGoal;

// The array's size is deduced, so a new entry needs no count changed.
constexpr std::array kDefinitions{
    AchievementDefinition{GPGSIds::achievement_score_50, "Score 50", "Reach a best of 50 on Normal", G::BestScore, 50},
    AchievementDefinition{GPGSIds::achievement_score_100, "Score 100", "Reach a best of 100 on Normal", G::BestScore, 100},
    AchievementDefinition{GPGSIds::achievement_score_150, "Score 150", "Reach a best of 150 on Normal", G::BestScore, 150},
    AchievementDefinition{GPGSIds::achievement_score_200, "Score 200", "Reach a best of 200 on Normal", G::BestScore, 200},
    AchievementDefinition{GPGSIds::achievement_played_25_games, "25 games played", "Play 25 games", G::GamesPlayed, 25},
    AchievementDefinition{GPGSIds::achievement_played_50_games, "50 games played", "Play 50 games", G::GamesPlayed, 50},
    AchievementDefinition{GPGSIds::achievement_played_100_games, "100 games played", "Play 100 games", G::GamesPlayed, 100},
    AchievementDefinition{GPGSIds::achievement_pickup_50_collectibles, "50 power-ups picked up", "Pick up 50 power-ups",
                          G::PowerupsPickedUp, 50},
    AchievementDefinition{GPGSIds::achievement_pickup_100_collectibles, "100 power-ups picked up",
                          "Pick up 100 power-ups", G::PowerupsPickedUp, 100},
};

}  // namespace

std::span<const AchievementDefinition> AchievementDefinitions() { return kDefinitions; }

// Compares the whole identifier, case included. The pointer refers to the static table, so callers
// must not free it.
const AchievementDefinition* FindAchievementDefinition(std::string_view id) {
  for (const AchievementDefinition& d : kDefinitions)
    if (d.id == id) return &d;
  return nullptr;
}

// Thresholds are inclusive: 25 games earn the 25-game entry, while a best of 49.9 does not earn
// 50.
bool IsEarned(const AchievementDefinition& d, const PlayerData& record) {
  switch (d.goal) {
    case G::BestScore: return record.highScore >= static_cast<float>(d.threshold);
    case G::GamesPlayed: return record.totalGamesPlayed >= d.threshold;
    case G::PowerupsPickedUp: return record.totalCollectiblesCollected >= d.threshold;
  }
  // Reached only if goal holds none of the three enumerators.
  return false;
}

}  // namespace velmora
