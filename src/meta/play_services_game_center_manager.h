#pragma once
// The game's side of the platform's game service: sign-in, posting the best score of each
// difficulty, achievements, reading the bests back, and the service's own screens.
// Survives scene loads (one instance; a second removes its object).
//
// Scores travel in tenths of a point as 64-bit integers: 57.25 is posted as 572 (the tie goes
// to the even digit) and 572 reads back as 57.2.
//
// The score fetch is one chain (easy, then normal, then hard), each leaderboard asked once the
// previous answer has arrived. Only one fetch is pending at a time: a new one stops the one
// before (its answers are dropped), so a receiver is called at most once and never by a fetch
// that was replaced.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/game_types.h"
#include "data/player_data.h"
#include "platform/engine.h"
#include "platform/services/game_service.h"

namespace velmora {

class PlayServicesGameCenterManager : public platform::Component,
                                      public platform::Singleton<PlayServicesGameCenterManager> {
 public:
  using ScoresCallback = std::function<void(float easy, float normal, float hard)>;

  // --- settings ------------------------------------------------------------------------
  // The application's package identifier on the store (the rating link).
  std::string storePackageID = "org.velmora.game";
  // Sign in when the manager is created.
  bool signInAtStart = true;

  // --- state ---------------------------------------------------------------------------
  bool isSignedIn = false;
  // The sign-in attempt has ended, whatever its outcome.
  bool signInCheckComplete = false;
  // The bests read back by the last fetch; -1 while not found.
  float easyScore = -1, normalScore = -1, hardScore = -1;
  // The receiver of the fetch in progress.
  ScoresCallback onScoreRetrived;

  void Awake() override;
  void Update() override;

  bool IsSignedIn() const { return isSignedIn; }
  void SignInToServices();
  void SignOutOfServices();

  // Posts score (points) to the leaderboard of mode; nothing while signed out.
  void UpdateScoreToLeaderboard(GameMode mode, float score);
  // Reports every achievement the hub's record has earned (again, each time).
  void AchievementManager();
  void AchievementManager(const PlayerData& record);
  // Progress 100 % for one achievement; reported whether signed in or not.
  void UnlockAchievement(std::string_view id);
  void ShowAchivementsUI();
  void ShowLeaderboardUI();

  // Starts a score fetch, replacing one still pending.
  void GetScoreFromLeaderboard(ScoresCallback onComplete);
  platform::Routine ScoreRetriver(ScoresCallback onComplete);
  void GetEasyScore(const std::vector<platform::ScoreEntry>& entries);
  void GetNormalScore(const std::vector<platform::ScoreEntry>& entries);
  void GetHardScore(const std::vector<platform::ScoreEntry>& entries);
  // Whether a fetch is running (waiting for sign-in or for an answer).
  bool IsFetching() const;

  // Opens the game's page in the store.
  void RateGame();

  // --- runs proven by their recordings (an online service; the local one ignores them) --
  // A run on mode starts: an online service asks for the ticket that times it.
  void RunStarted(GameMode mode);
  // A finished run's final score (points, posted in tenths as a best is) and its recording's
  // bytes: an online service keeps it until delivered. Sent whether signed in or not (it
  // waits in the outbox).
  void SubmitRun(GameMode mode, float score, std::vector<uint8_t> recording);
  // The online service's name of a difficulty's board: "easy", "normal", "hard".
  static std::string_view BoardFor(GameMode mode);

  // --- the leaderboards' unit ----------------------------------------------------------
  // A score in tenths: rounded to one decimal with ties to the even digit. Nothing for a
  // value that is not a finite number or does not fit.
  static std::optional<int64_t> ToLeaderboardValue(float score);
  // A fetched value (points) back in tenths; -1 (not found) stays below every real score.
  static int64_t FetchedToLeaderboardValue(float fetched);
  // The leaderboard of a difficulty; empty for any other value.
  static std::string_view LeaderboardFor(GameMode mode);

 private:
  float readScore(const std::vector<platform::ScoreEntry>& entries, const char* name) const;

  platform::RoutineHandle fetch_;
};

}  // namespace velmora
