#pragma once
// The game service's identifiers of this game's three leaderboards and nine achievements.
// Each is an 18-character identifier of letters and digits issued for the deployment; a
// phone build replaces them with the ones its store console issued.

#include <string_view>

#include "platform/services/game_service.h"

namespace velmora {

class GPGSIds {
 public:
  static constexpr std::string_view leaderboard_highscore_easy_mode = "CgkIvelmoraLBeasy1";
  static constexpr std::string_view leaderboard_highscore_normal_mode = "CgkIvelmoraLBnorm2";
  static constexpr std::string_view leaderboard_highscore_hard_mode = "CgkIvelmoraLBhard3";
  static constexpr std::string_view achievement_score_50 = "CgkIvelmoraACsc050";
  static constexpr std::string_view achievement_score_100 = "CgkIvelmoraACsc100";
  static constexpr std::string_view achievement_score_150 = "CgkIvelmoraACsc150";
  static constexpr std::string_view achievement_score_200 = "CgkIvelmoraACsc200";
  static constexpr std::string_view achievement_played_25_games = "CgkIvelmoraACpl025";
  static constexpr std::string_view achievement_played_50_games = "CgkIvelmoraACpl050";
  static constexpr std::string_view achievement_played_100_games = "CgkIvelmoraACpl100";
  static constexpr std::string_view achievement_pickup_50_collectibles = "CgkIvelmoraACpu050";
  static constexpr std::string_view achievement_pickup_100_collectibles = "CgkIvelmoraACpu100";

  // The leaderboards (Easy, Normal, Hard) and achievements with the titles the local
  // service's own screens show, in this order.
  static platform::GameServiceConfig ServiceConfig();
};

}  // namespace velmora
