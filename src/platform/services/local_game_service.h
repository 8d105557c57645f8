#pragma once
// The desktop's game service: an offline profile on this machine.
//
// Sign-in always succeeds (unless the settings say otherwise, for tests), one frame after it
// is asked for; with signInAtStart the attempt begins when the service is created. Each
// leaderboard keeps the local player's best; achievements keep their progress and the date of
// their first unlock. Everything is kept in <persistent data>/Services/game_service.json,
// rewritten atomically after the changes of a frame, at its end (at once outside a frame):
//   { "format": 1,
//     "player": { "id": "local-0123456789abcdef" },
//     "leaderboards": { "<id>": { "best": 572, "at": 1766581336 } },          // int64, Unix s
//     "achievements": { "<id>": { "progress": 100.0, "unlockedAt": 1766581336 } } }
// Entries under identifiers that are not configured are kept as they are. A damaged file is
// moved aside and the service starts with a new, empty profile. Nothing outside the data
// directory is touched, headless or not; the screens are drawn by our UI toolkit.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/core/pending_write.h"
#include "platform/services/game_service.h"
#include "platform/ui/game_service_panel.h"
#include "platform/services/service_answers.h"
#include "platform/services/service_file.h"
#include "platform/services/wall_clock.h"

namespace platform {

struct LocalGameServiceSettings {
  GameServiceConfig config;
  std::filesystem::path file;  // empty: ServicesDataPath() / "game_service.json"
  WallClock clock;             // empty: the system clock
  bool signInAtStart = true;   // begin the sign-in attempt at creation
  bool signInSucceeds = true;  // false: every attempt ends signed out (tests)
  // Leaderboard values are in 10^-decimals of a point: 1 shows 572 as "57.2".
  int decimals = 1;
};

class LocalGameService final : public GameService {
 public:
  static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;
  static constexpr size_t kMaxEntries = 256;  // per table in the file

  explicit LocalGameService(LocalGameServiceSettings settings = {});
  ~LocalGameService() override;

  void signIn(const Component* owner, Done done) override;
  void signOut() override;
  bool isSignedIn() const override;
  bool signInCheckComplete() const override;
  std::string localUserId() const override { return isSignedIn() ? playerId_ : std::string(); }

  void reportScore(std::string_view leaderboardId, int64_t value, const Component* owner = nullptr,
                   Done done = {}) override;
  void reportProgress(std::string_view achievementId, double percent, const Component* owner = nullptr,
                      Done done = {}) override;
  ScoreLoad loadScores(std::string_view leaderboardId) override;
  void loadScores(std::string_view leaderboardId, const Component* owner, ScoresDone done) override;

  void showLeaderboardsUI() override;
  void showAchievementsUI() override;
  void closeUI() override;
  bool isUIOpen() const override;

  // --- the local data, for the screens and tests ---------------------------------------
  // In configuration order.
  std::vector<LeaderboardBest> bests() const;
  std::vector<AchievementState> achievements() const;
  const std::string& playerId() const { return playerId_; }  // also while signed out
  const ServiceFile& file() const { return file_; }
  size_t pendingAnswers() const { return answers_.pending(); }

  // What the service's screen shows, before it opens.
  GameServicePanelContent screenContent(bool achievementsScreen) const;

  // "57.2" for 572 with 1 decimal; handles negative values.
  static std::string formatScore(int64_t value, int decimals);

 private:
  enum class State { SignedOut, Attempting, SignedIn };
  struct Best {
    int64_t value = 0;
    int64_t at = 0;
  };
  struct Progress {
    double percent = 0;
    int64_t unlockedAt = 0;
  };

  int64_t now() const;
  bool knownLeaderboard(std::string_view id) const;
  bool knownAchievement(std::string_view id) const;
  void answer(const Component* owner, Done done, bool result);
  ScoresAnswer scoresFor(std::string_view leaderboardId) const;
  void finishSignIn(uint64_t attempt);
  void show(bool achievementsScreen);
  void load();
  void save();  // at the end of the frame
  void write();

  LocalGameServiceSettings settings_;
  ServiceFile file_;
  ServiceAnswerQueue answers_;
  State state_ = State::SignedOut;
  bool checkComplete_ = false;
  uint64_t attempt_ = 0;
  std::vector<BoundCallback<bool>> signInWaiters_;
  std::string playerId_;
  std::map<std::string, Best, std::less<>> bests_;
  std::map<std::string, Progress, std::less<>> progress_;
  PendingWrite pendingSave_{[this] { write(); }};
};

}  // namespace platform
