#include "meta/play_services_game_center_manager.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <limits>

#include "meta/achievement_definitions.h"
#include "meta/gpgs_ids.h"
#include "platform/core/routine_scheduler.h"
#include "platform/net/http.h"
#include "platform/services/application.h"
#include "meta/meta_host.h"

namespace velmora {

namespace {

// Shortest plain decimal that reads back as the same float: 57.2, 800, -1.
std::string formatPoints(float v) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
  return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

// A service that throws must cost the game nothing but the service itself: the caller goes
// on as if signed out (scores and saves never stop half-way for it).
template <class F>
bool guarded(const char* what, F&& call) {
  try {
    call(platform::GameServices::get());
    return true;
  } catch (const std::exception& e) {
    platform::Log::error(std::string("game service: ") + what + " failed: " + e.what());
  } catch (...) {
    platform::Log::error(std::string("game service: ") + what + " failed");
  }
  return false;
}

}  // namespace

void PlayServicesGameCenterManager::Awake() {
  if (!registerInstance(this, platform::DuplicatePolicy::DestroyObject)) return;
  gameObject()->dontDestroyOnLoad();
  if (signInAtStart) SignInToServices();
}

void PlayServicesGameCenterManager::Update() {
  // The service's own state also ends the wait: an answer it could not deliver (a service
  // made before the engine ran delivers once it is asked) must not leave the game waiting.
  if (signInCheckComplete) return;
  guarded("reading the sign-in", [this](platform::GameService& s) {
    if (!s.signInCheckComplete()) return;
    isSignedIn = s.isSignedIn();
    signInCheckComplete = true;
  });
}

// --- sign-in -------------------------------------------------------------------------------

void PlayServicesGameCenterManager::SignInToServices() {
  // A new attempt is a new check; the outcome is set first, then the end of the check (the
  // fetch waits on the second).
  if (!isSignedIn) signInCheckComplete = false;
  const bool asked = guarded("sign-in", [this](platform::GameService& s) {
    s.signIn(this, [this](bool ok) {
      isSignedIn = ok;
      signInCheckComplete = true;
    });
  });
  if (!asked) {
    isSignedIn = false;
    signInCheckComplete = true;
  }
}

void PlayServicesGameCenterManager::SignOutOfServices() {
  guarded("sign-out", [](platform::GameService& s) { s.signOut(); });
  isSignedIn = false;
  signInCheckComplete = true;
}

// --- scores and achievements ---------------------------------------------------------------

std::optional<int64_t> PlayServicesGameCenterManager::ToLeaderboardValue(float score) {
  if (!std::isfinite(score)) return std::nullopt;
  // A float times ten is exact in a double (24 + 4 significant bits), so the tie test below
  // sees the score's own decimal value: 57.25 is a tie and goes to 57.2.
  const double tenths = static_cast<double>(score) * 10.0;
  double whole = std::floor(tenths);
  const double rest = tenths - whole;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  constexpr double kLimit = 9.0e18;  // inside int64 with room to spare
  if (whole > kLimit || whole < -kLimit) return std::nullopt;
  return static_cast<int64_t>(whole);
}

int64_t PlayServicesGameCenterManager::FetchedToLeaderboardValue(float fetched) {
  // Fetched values are whole tenths divided by ten; rounding undoes the division exactly.
  if (!std::isfinite(fetched)) return -10;
  const double tenths = std::nearbyint(static_cast<double>(fetched) * 10.0);
  if (tenths > 9.0e18 || tenths < -9.0e18) return -10;
  return static_cast<int64_t>(tenths);
}

std::string_view PlayServicesGameCenterManager::LeaderboardFor(GameMode mode) {
  switch (mode) {
    case GameMode::Easy: return GPGSIds::leaderboard_highscore_easy_mode;
    case GameMode::Normal: return GPGSIds::leaderboard_highscore_normal_mode;
    case GameMode::Hard: return GPGSIds::leaderboard_highscore_hard_mode;
  }
  return {};
}

void PlayServicesGameCenterManager::UpdateScoreToLeaderboard(GameMode mode, float score) {
  if (!isSignedIn) return;
  const std::optional<int64_t> value = ToLeaderboardValue(score);
  if (!value) return;
  const std::string_view board = LeaderboardFor(mode);
  if (board.empty()) return;
  // The answer's success flag changes nothing here.
  guarded("posting a score", [&](platform::GameService& s) { s.reportScore(board, *value); });
}

void PlayServicesGameCenterManager::AchievementManager() {
  if (const MetaHost* hub = MetaHost::Current()) AchievementManager(hub->Record());
}

void PlayServicesGameCenterManager::AchievementManager(const PlayerData& record) {
  // Only the Normal best (highScore) counts for the score achievements.
  for (const AchievementDefinition& d : AchievementDefinitions())
    if (IsEarned(d, record)) UnlockAchievement(d.id);
}

void PlayServicesGameCenterManager::UnlockAchievement(std::string_view id) {
  guarded("reporting an achievement", [id](platform::GameService& s) { s.reportProgress(id, 100.0); });
}

void PlayServicesGameCenterManager::ShowAchivementsUI() {
  if (isSignedIn) guarded("the achievements screen", [](platform::GameService& s) { s.showAchievementsUI(); });
}

void PlayServicesGameCenterManager::ShowLeaderboardUI() {
  if (isSignedIn) guarded("the leaderboards screen", [](platform::GameService& s) { s.showLeaderboardsUI(); });
}

// --- the score fetch -----------------------------------------------------------------------

void PlayServicesGameCenterManager::GetScoreFromLeaderboard(ScoresCallback onComplete) {
  if (fetch_) stopRoutine(fetch_);
  fetch_ = {};
  onScoreRetrived = nullptr;
  fetch_ = startRoutine(ScoreRetriver(std::move(onComplete)));
}

bool PlayServicesGameCenterManager::IsFetching() const {
  return fetch_ && engine().routines().isRunning(fetch_);
}

platform::Routine PlayServicesGameCenterManager::ScoreRetriver(ScoresCallback onComplete) {
  co_await platform::WaitUntil{[this] { return signInCheckComplete; }};
  onScoreRetrived = std::move(onComplete);
  if (!isSignedIn) co_return;
  platform::Log::line("rece starting score fetch");
  hardScore = easyScore = normalScore = -1;

  // Each load handle is a local: stopping this routine drops the answer still to come.
  struct Step {
    std::string_view board;
    void (PlayServicesGameCenterManager::*receive)(const std::vector<platform::ScoreEntry>&);
  };
  const Step chain[] = {
      {GPGSIds::leaderboard_highscore_easy_mode, &PlayServicesGameCenterManager::GetEasyScore},
      {GPGSIds::leaderboard_highscore_normal_mode, &PlayServicesGameCenterManager::GetNormalScore},
      {GPGSIds::leaderboard_highscore_hard_mode, &PlayServicesGameCenterManager::GetHardScore},
  };
  for (const Step& step : chain) {
    platform::ScoreLoad load;
    guarded("loading scores", [&](platform::GameService& s) { load = s.loadScores(step.board); });
    co_await load.wait();
    (this->*step.receive)(load.answer().entries);
  }
}

float PlayServicesGameCenterManager::readScore(const std::vector<platform::ScoreEntry>& entries,
                                               const char* name) const {
  std::string me;
  guarded("reading the player's id", [&](platform::GameService& s) { me = s.localUserId(); });
  if (me.empty()) return -1;
  for (const platform::ScoreEntry& entry : entries) {
    if (entry.userId != me) continue;
    const float value = static_cast<float>(entry.value) / 10.0f;
    platform::Log::line(std::string("Received ") + name + " score -> " + formatPoints(value));
    return value;
  }
  return -1;
}

void PlayServicesGameCenterManager::GetEasyScore(const std::vector<platform::ScoreEntry>& entries) {
  easyScore = readScore(entries, "easy");
}

void PlayServicesGameCenterManager::GetNormalScore(const std::vector<platform::ScoreEntry>& entries) {
  normalScore = readScore(entries, "normal");
}

void PlayServicesGameCenterManager::GetHardScore(const std::vector<platform::ScoreEntry>& entries) {
  hardScore = readScore(entries, "hard");
  if (!onScoreRetrived) return;
  ScoresCallback receiver = std::move(onScoreRetrived);
  onScoreRetrived = nullptr;
  receiver(easyScore, normalScore, hardScore);
}

std::string_view PlayServicesGameCenterManager::BoardFor(GameMode mode) {
  switch (mode) {
    case GameMode::Easy: return "easy";
    case GameMode::Normal: return "normal";
    case GameMode::Hard: return "hard";
  }
  return {};
}

void PlayServicesGameCenterManager::RunStarted(GameMode mode) {
  const std::string_view board = BoardFor(mode);
  if (!board.empty()) guarded("starting a run", [board](platform::GameService& s) { s.runStarted(board); });
}

void PlayServicesGameCenterManager::SubmitRun(GameMode mode, float score, std::vector<uint8_t> recording) {
  const std::string_view board = BoardFor(mode);
  const std::optional<int64_t> value = ToLeaderboardValue(score);
  if (board.empty() || !value) return;
  guarded("submitting a run", [&](platform::GameService& s) { s.submitRun(board, *value, std::move(recording)); });
}

void PlayServicesGameCenterManager::RateGame() {
  platform::Application::openURL("market://details?id=" + platform::percentEncode(storePackageID));
}

}  // namespace velmora
