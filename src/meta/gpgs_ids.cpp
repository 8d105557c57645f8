#include "meta/gpgs_ids.h"

#include <string>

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

}  // namespace

platform::GameServiceConfig GPGSIds::ServiceConfig() {
  platform::GameServiceConfig c;
  c.leaderboards = {
      {std::string(leaderboard_highscore_easy_mode), "Easy"},
      {std::string(leaderboard_highscore_normal_mode), "Normal"},
      {std::string(leaderboard_highscore_hard_mode), "Hard"},
  };
  c.achievements = {
      {std::string(achievement_score_50), "Score 50"},
      {std::string(achievement_score_100), "Score 100"},
      {std::string(achievement_score_150), "Score 150"},
      {std::string(achievement_score_200), "Score 200"},
      {std::string(achievement_played_25_games), "25 games played"},
      {std::string(achievement_played_50_games), "50 games played"},
      {std::string(achievement_played_100_games), "100 games played"},
      {std::string(achievement_pickup_50_collectibles), "50 power-ups picked up"},
      {std::string(achievement_pickup_100_collectibles), "100 power-ups picked up"},
  };
  return c;
}

}  // namespace velmora
