#pragma once
// The online game service: the local profile (local_game_service.h) with a server of the
// game's /v1/ HTTP API beside it. Everything the game sees today stays the local service's:
// sign-in, bests, achievements and their screen answer as they do without a server, so a
// server that cannot be reached changes nothing. Over that, while the server answers:
//   - the player's identity (service_identity.h) is made on first use and registered;
//   - each run asks for a ticket when it starts, and each finished run goes to the outbox
//     (service_outbox.h), from which it is delivered once: 2xx removes it, 429 waits as long
//     as the server asks, a refusal (another 4xx) drops it with a log line, anything else is
//     tried again with exponential back-off (so is a time refused as stale: the machine's
//     clock is wrong, not the run; and "unknown-player" registers again and keeps it);
//   - achievements the player unlocks are reported;
//   - the leaderboards screen shows the global boards (the top, the player's rank and the
//     entries around it), and the local bests when the server cannot be reached, saying which.
// Every request that changes something, and GET /v1/me, is signed with the identity. Network
// work never blocks a frame: requests go through the engine's HttpClient and an engine system
// moves them on at the start of each frame. Main thread only.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/http.h"
#include "platform/services/game_service.h"
#include "platform/services/local_game_service.h"
#include "platform/services/service_identity.h"
#include "platform/services/service_outbox.h"
#include "platform/services/wall_clock.h"

namespace platform {

struct OnlineGameServiceSettings {
  std::string url;  // the server, e.g. "https://scores.example.org" (its API below /v1/)
  GameServiceConfig config;
  LocalGameServiceSettings local;  // the local profile underneath; its config is `config`
  std::filesystem::path dir;       // the key and the outbox; empty: OnlineServiceDataPath()
  WallClock clock;                 // request times and back-off; empty: the system clock
  std::string playerName;          // registered name; empty: "Player-" and six hex of the key
  bool signInAtStart = true;       // go online when created (else at the first signIn)
  int boardTop = 5;                // entries of each board's top on the screen
  int64_t firstRetrySeconds = 2;   // back-off: doubled after each failure ...
  int64_t maxRetrySeconds = 300;   // ... up to this
  // A queued run keeps its ticket only when sent this soon after it ended: later, the
  // server's timing would refuse it, so it goes as a run played offline instead.
  int64_t ticketFreshSeconds = 20;
  HttpOptions http{.connectTimeoutSeconds = 5, .timeoutSeconds = 15, .maxBodyBytes = 256 * 1024, .maxRedirects = 0};
};

class OnlineGameService final : public GameService {
 public:
  enum class Link { Offline, Connecting, Online };

  static constexpr std::string_view kOnlineText = "Online: global boards";
  static constexpr std::string_view kOfflineText = "Offline: best scores on this device";
  static constexpr std::string_view kLoadingText = "Connecting to the global boards...";
  static constexpr size_t kMaxRecordingBytes = 256 * 1024;

  explicit OnlineGameService(OnlineGameServiceSettings settings);
  ~OnlineGameService() override;

  void signIn(const Component* owner, Done done) override;
  void signOut() override;
  bool isSignedIn() const override { return local_.isSignedIn(); }
  bool signInCheckComplete() const override { return local_.signInCheckComplete(); }
  std::string localUserId() const override { return local_.localUserId(); }

  void reportScore(std::string_view leaderboardId, int64_t value, const Component* owner = nullptr,
                   Done done = {}) override;
  void reportProgress(std::string_view achievementId, double percent, const Component* owner = nullptr,
                      Done done = {}) override;
  ScoreLoad loadScores(std::string_view leaderboardId) override { return local_.loadScores(leaderboardId); }
  void loadScores(std::string_view leaderboardId, const Component* owner, ScoresDone done) override {
    local_.loadScores(leaderboardId, owner, std::move(done));
  }

  void showLeaderboardsUI() override;
  void showAchievementsUI() override { local_.showAchievementsUI(); }
  void closeUI() override { local_.closeUI(); }
  bool isUIOpen() const override { return local_.isUIOpen(); }

  void runStarted(std::string_view board) override;
  void submitRun(std::string_view board, int64_t scoreTenths, std::vector<uint8_t> recording) override;

  // --- state, for the game's screens and tests -----------------------------------------
  Link link() const { return link_; }
  bool online() const { return link_ == Link::Online; }
  int64_t playerId() const { return playerId_; }  // 0 until registered
  const std::string& playerName() const { return playerName_; }
  std::string publicKeyHex() const { return identity_ ? identity_->publicKeyHex() : std::string(); }
  const ServiceOutbox& outbox() const { return outbox_; }
  const std::vector<int64_t>& deliveredRuns() const { return delivered_; }  // the server's run ids
  const std::optional<std::string>& ticket() const { return ticket_; }      // of the run in flight
  size_t requestsInFlight() const;  // sent and not yet handled
  int failedSignIns() const { return failures_; }  // since the last time it was online
  LocalGameService& local() { return local_; }

  // Moves the network work on; an engine system calls it at the start of every frame.
  void tick();

 private:
  enum class SignInStep { None, Me, Register };
  struct BoardFetch {
    std::string board;
    std::string title;
    HttpRequest request;
  };

  int64_t now() const;
  void attach() const;
  bool ensureIdentity();
  HttpRequest call(std::string_view method, std::string_view path, std::string body, bool sign);
  int64_t backoff(int failures) const;
  void goOffline(const std::string& why);
  void becomeOnline(const std::string& answer);
  void startSignIn();
  void finishSignIn();
  void sendNextRun();
  void finishRun();
  void finishTicket();
  void sendNextAchievement();
  void finishAchievement();
  void finishBoards();
  GameServicePanelContent boardsContent() const;

  OnlineGameServiceSettings settings_;
  LocalGameService local_;
  std::string origin_;  // "http://host:port"
  std::string prefix_;  // a path the API sits below ("" or "/velmora")
  bool urlValid_ = false;
  std::optional<ServiceIdentity> identity_;
  bool identityFailed_ = false;
  ServiceOutbox outbox_;

  bool wanted_ = false;  // sign-in asked for (and no sign-out since)
  Link link_ = Link::Offline;
  int failures_ = 0;
  int64_t retryAt_ = 0;
  SignInStep step_ = SignInStep::None;
  HttpRequest signInRequest_;
  bool triedOtherName_ = false;
  int64_t playerId_ = 0;
  std::string playerName_;

  HttpRequest runRequest_;
  std::string runName_;  // the outbox item being sent
  int runFailures_ = 0;
  int64_t runRetryAt_ = 0;
  std::vector<int64_t> delivered_;

  std::string ticketBoard_;
  std::optional<std::string> ticket_;
  HttpRequest ticketRequest_;
  std::string awaitingTicket_;  // an outbox item whose ticket is still on its way

  std::vector<std::string> achievementQueue_;
  std::set<std::string, std::less<>> achievementsKnown_;  // unlocked online, or refused
  HttpRequest achievementRequest_;
  int64_t achievementRetryAt_ = 0;

  std::vector<BoardFetch> boardFetches_;
  uint64_t boardPanel_ = 0;  // the serial of the panel waiting for the boards
};

}  // namespace platform
