#pragma once
// The platform's game service: sign-in, leaderboards, achievements and the service's own
// screens. The desktop has a local, offline one (local_game_service.h); a phone build
// installs its own implementation of the same interface.
//
//   GameService& service = GameServices::get();
//   service.signIn(this, [this](bool ok) { isSignedIn = ok; signInCheckComplete = true; });
//   service.reportScore(leaderboardId, 572);                     // 57.2 points, in tenths
//   service.loadScores(leaderboardId, this, [this](const ScoresAnswer& a) { ... });
//
// Every answer comes on a later frame (start of the frame), never inside the call. An answer
// bound to a component is dropped if that component is destroyed first; a ScoreLoad handle
// drops its answer when the handle goes. Identifiers of leaderboards and achievements are the
// deployment's configuration (GameServiceConfig); the service holds no names of its own.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/routine.h"

namespace platform {

class Component;

struct LeaderboardInfo {
  std::string id;     // the service's identifier
  std::string title;  // shown on the service screen, e.g. "Easy"
  std::string board;  // the online service's name for it ("easy", "normal", "hard"); may be empty
};

struct AchievementInfo {
  std::string id;
  std::string title;        // e.g. "Score 50"
  std::string description;  // what earns it, e.g. "Play 25 games"; shown under the title
  std::string online;       // the online service's name for it ("achievement_score_50"); empty: the id
};

struct GameServiceConfig {
  std::vector<LeaderboardInfo> leaderboards;
  std::vector<AchievementInfo> achievements;
};

// One entry of a leaderboard.
struct ScoreEntry {
  std::string userId;
  int64_t value = 0;      // in the leaderboard's unit (tenths of a point for the game)
  int64_t timestamp = 0;  // when it was posted, Unix seconds
};

struct ScoresAnswer {
  bool ok = false;                  // false: not signed in, unknown leaderboard, ...
  std::vector<ScoreEntry> entries;  // best first
  std::string localUserId;          // the signed-in player's id, to find their entry
};

struct AchievementState {
  std::string id;
  std::string title;
  std::string description;
  double progress = 0;        // per cent, 0..100
  bool unlocked = false;      // progress reached 100
  int64_t unlockedAt = 0;     // Unix seconds; 0 while locked
};

struct LeaderboardBest {
  std::string id;
  std::string title;
  bool hasScore = false;
  int64_t value = 0;
  int64_t timestamp = 0;
};

namespace detail {
struct ScoreLoadState {
  bool done = false;
  bool released = false;
  ScoresAnswer answer;
};
}  // namespace detail

// A score load in progress, held by its caller. Move-only; destroying it (a routine's local
// when the routine is stopped, a member when its component goes) drops the answer.
//
//   ScoreLoad load = service.loadScores(id);
//   co_await load.wait();
//   if (load.answer().ok) ...
class ScoreLoad {
 public:
  ScoreLoad() = default;
  explicit ScoreLoad(std::shared_ptr<detail::ScoreLoadState> state) : state_(std::move(state)) {}
  ScoreLoad(ScoreLoad&&) noexcept = default;
  ScoreLoad& operator=(ScoreLoad&& other) noexcept;
  ScoreLoad(const ScoreLoad&) = delete;
  ScoreLoad& operator=(const ScoreLoad&) = delete;
  ~ScoreLoad();

  bool done() const { return state_ && state_->done; }
  // The answer once done (an empty, failed answer before). Valid while the handle lives.
  const ScoresAnswer& answer() const;
  // Awaitable in a routine: resumes in the frame the answer arrived.
  WaitUntil<std::function<bool()>> wait() const;

 private:
  std::shared_ptr<detail::ScoreLoadState> state_;
};

class GameService {
 public:
  using Done = std::function<void(bool success)>;
  using ScoresDone = std::function<void(const ScoresAnswer&)>;

  virtual ~GameService() = default;

  // --- sign-in -------------------------------------------------------------------------
  // Starts an attempt unless one is running or the player is signed in; `done` gets the
  // outcome when the attempt ends. By then isSignedIn() holds the outcome and
  // signInCheckComplete() is true.
  virtual void signIn(const Component* owner, Done done) = 0;
  virtual void signOut() = 0;
  virtual bool isSignedIn() const = 0;
  // An attempt has ended, whatever its outcome (false again while a new attempt runs).
  virtual bool signInCheckComplete() const = 0;
  // The signed-in player's id; empty while signed out.
  virtual std::string localUserId() const = 0;

  // --- leaderboards and achievements ---------------------------------------------------
  // Posts a score; the leaderboard keeps each player's best. done(false): not signed in or
  // an unknown leaderboard.
  virtual void reportScore(std::string_view leaderboardId, int64_t value, const Component* owner = nullptr,
                           Done done = {}) = 0;
  // Progress in per cent; 100 or more unlocks (the first unlock's date is kept).
  virtual void reportProgress(std::string_view achievementId, double percent, const Component* owner = nullptr,
                              Done done = {}) = 0;
  // The entries of a leaderboard, through a handle the caller keeps.
  virtual ScoreLoad loadScores(std::string_view leaderboardId) = 0;
  // The same answered to a callback, dropped if `owner` is destroyed first.
  virtual void loadScores(std::string_view leaderboardId, const Component* owner, ScoresDone done) = 0;

  // --- the service's own screens -------------------------------------------------------
  // Open over the game until closed by their close button or closeUI(). Not signed in: nothing.
  virtual void showLeaderboardsUI() = 0;
  virtual void showAchievementsUI() = 0;
  virtual void closeUI() = 0;
  virtual bool isUIOpen() const = 0;

  // --- runs proven by their recordings (an online service; the others ignore them) -----
  // A run on `board` ("easy", "normal", "hard") starts: an online service asks for the run's
  // ticket now, so that it can time the run.
  virtual void runStarted(std::string_view /*board*/) {}
  // A finished run: its score in tenths of a point and its recording's bytes. An online
  // service keeps it in its outbox until it has been delivered, once.
  virtual void submitRun(std::string_view /*board*/, int64_t /*scoreTenths*/, std::vector<uint8_t> /*recording*/) {}
};

// The game service the game uses. The first get() creates the local service (configured by
// configure(), empty otherwise) below the current data root, or the online one over it when a
// service address is set; it is recreated when Paths::setDataRoot moves the root.
class GameServices {
 public:
  static GameService& get();
  // Identifiers for the local service; takes effect when it is (re)created.
  static void configure(GameServiceConfig config);
  static const GameServiceConfig& config();
  // The online service's address ("https://scores.example.org"); empty: the local service
  // alone. Takes effect when the service is (re)created.
  static void setServiceURL(std::string url);
  static const std::string& serviceURL();
  // The address a session plays against: the one given on the command line, else the stored
  // setting kServiceURLPreference; empty (the local service alone) when neither is an http or
  // https address. *problem says why a stored address was not taken.
  static constexpr const char* kServiceURLPreference = "ServiceURL";
  static std::string chooseServiceURL(const std::string& given, std::string* problem = nullptr);
  // Replaces the service (a phone build's own); nullptr: back to the local one.
  static void install(std::unique_ptr<GameService> service);
  // Drops the local service in memory (pending answers included); the next get() reads its
  // file again, as after a restart. An installed service stays. For tests and start-up.
  static void restart();
};

}  // namespace platform
