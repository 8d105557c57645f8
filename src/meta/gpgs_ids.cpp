#include "meta/gpgs_ids.h"

#include <string>
#include <utility>

#include "meta/achievement_definitions.h"

namespace velmora {

namespace {

constexpr bool isIdentifier(std::string_view id) {
  if (id.size() != 18) return false;
  for (char c : id)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

static_assert(isIdentifier(GPGSIds::leaderboard_highscore_easy_mode));
static_assert(isIdentifier(GPGSIds::leaderboard_highscore_normal_mode));
static_assert(isIdentifier(GPGSIds::leaderboard_highscore_hard_mode));
static_assert(isIdentifier(GPGSIds::achievement_score_50));
static_assert(isIdentifier(GPGSIds::achievement_score_100));
static_assert(isIdentifier(GPGSIds::achievement_score_150));
static_assert(isIdentifier(GPGSIds::achievement_score_200));
static_assert(isIdentifier(GPGSIds::achievement_played_25_games));
static_assert(isIdentifier(GPGSIds::achievement_played_50_games));
static_assert(isIdentifier(GPGSIds::achievement_played_100_games));
static_assert(isIdentifier(GPGSIds::achievement_pickup_50_collectibles));
static_assert(isIdentifier(GPGSIds::achievement_pickup_100_collectibles));

// The online service names the achievements by these constants' names, the same for every
// deployment (a store's identifiers differ from one to the next).
std::string OnlineName(std::string_view id) {
  using G = GPGSIds;
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {G::achievement_score_50, "achievement_score_50"},
      {G::achievement_score_100, "achievement_score_100"},
      {G::achievement_score_150, "achievement_score_150"},
      {G::achievement_score_200, "achievement_score_200"},
      {G::achievement_played_25_games, "achievement_played_25_games"},
      {G::achievement_played_50_games, "achievement_played_50_games"},
      {G::achievement_played_100_games, "achievement_played_100_games"},
      {G::achievement_pickup_50_collectibles, "achievement_pickup_50_collectibles"},
      {G::achievement_pickup_100_collectibles, "achievement_pickup_100_collectibles"},
  };
  for (const auto& [game, online] : kNames)
    if (game == id) return std::string(online);
  return {};
}

}  // namespace

platform::GameServiceConfig GPGSIds::ServiceConfig() {
  platform::GameServiceConfig c;
  c.leaderboards = {
      {std::string(leaderboard_highscore_easy_mode), "Easy", "easy"},
      {std::string(leaderboard_highscore_normal_mode), "Normal", "normal"},
      {std::string(leaderboard_highscore_hard_mode), "Hard", "hard"},
  };
  for (const AchievementDefinition& d : AchievementDefinitions())
    c.achievements.push_back({std::string(d.id), std::string(d.title), std::string(d.description), OnlineName(d.id)});
  return c;
}

}  // namespace velmora
