#include "platform/services/local_game_service.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/game_service_panel.h"

namespace platform {

using nlohmann::json;

namespace {

constexpr int kFormat = 1;

std::string newPlayerId() {
  std::random_device device;
  std::uniform_int_distribution<uint64_t> any;
  const uint64_t bits = any(device);
  static constexpr char digits[] = "0123456789abcdef";
  std::string id = "local-";
  for (int shift = 60; shift >= 0; shift -= 4) id += digits[(bits >> shift) & 15];
  return id;
}

// Identifiers in log lines come from the game's code, but never print a bad one raw.
std::string shown(std::string_view id) { return IsValidServiceId(id) ? "\"" + std::string(id) + "\"" : "(invalid id)"; }

bool readInt64(const json& object, const char* key, int64_t& out) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) return false;
  if (it->is_number_unsigned()) {
    const auto u = it->get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
    out = static_cast<int64_t>(u);
    return true;
  }
  out = it->get<int64_t>();
  return true;
}

}  // namespace

LocalGameService::LocalGameService(LocalGameServiceSettings settings)
    : settings_(std::move(settings)),
      file_(settings_.file.empty() ? ServicesDataPath() / "game_service.json" : settings_.file, "game service") {
  settings_.decimals = std::clamp(settings_.decimals, 0, 6);
  // An identifier the file could not carry would make the next start read it as damaged.
  auto invalid = [](const auto& entry) {
    if (IsValidServiceId(entry.id)) return false;
    Log::error("game service: ignoring the malformed identifier " + shown(entry.id) + " in its configuration");
    return true;
  };
  std::erase_if(settings_.config.leaderboards, invalid);
  std::erase_if(settings_.config.achievements, invalid);
  load();
  if (settings_.signInAtStart) signIn(nullptr, {});
}

LocalGameService::~LocalGameService() { pendingSave_.flush(); }

int64_t LocalGameService::now() const { return settings_.clock ? settings_.clock() : SystemUnixSeconds(); }

// --- sign-in -------------------------------------------------------------------------------

void LocalGameService::signIn(const Component* owner, Done done) {
  if (state_ == State::SignedIn) {
    answer(owner, std::move(done), true);
    return;
  }
  if (done) signInWaiters_.emplace_back(owner, std::move(done));
  if (state_ == State::Attempting) return;
  state_ = State::Attempting;
  checkComplete_ = false;
  const uint64_t attempt = ++attempt_;
  answers_.post(nullptr, [this, attempt] { finishSignIn(attempt); });
}

bool LocalGameService::isSignedIn() const {
  answers_.attachToRunningEngine();
  return state_ == State::SignedIn;
}

bool LocalGameService::signInCheckComplete() const {
  answers_.attachToRunningEngine();
  return checkComplete_;
}

void LocalGameService::finishSignIn(uint64_t attempt) {
  if (attempt != attempt_ || state_ != State::Attempting) return;  // signed out meanwhile
  const bool ok = settings_.signInSucceeds;
  // The outcome first, then the end of the check: observers polling the second see the first.
  state_ = ok ? State::SignedIn : State::SignedOut;
  checkComplete_ = true;
  if (ok && file_.state() != ServiceFileState::Loaded) save();  // the profile's id is kept from now on
  std::vector<BoundCallback<bool>> waiters;
  waiters.swap(signInWaiters_);
  for (const auto& w : waiters) w.call(ok);
}

void LocalGameService::signOut() {
  ++attempt_;
  const bool wasAttempting = state_ == State::Attempting;
  state_ = State::SignedOut;
  checkComplete_ = true;
  if (wasAttempting) {
    std::vector<BoundCallback<bool>> waiters;
    waiters.swap(signInWaiters_);
    for (auto& w : waiters) {
      if (!w.alive()) continue;
      answers_.post(w.bound ? w.owner.get() : nullptr, [run = std::move(w.run)] { run(false); });
    }
  }
  closeUI();
}

void LocalGameService::answer(const Component* owner, Done done, bool result) {
  if (!done) return;
  answers_.post(owner, [done = std::move(done), result] { done(result); });
}

// --- leaderboards and achievements ---------------------------------------------------------

bool LocalGameService::knownLeaderboard(std::string_view id) const {
  return std::any_of(settings_.config.leaderboards.begin(), settings_.config.leaderboards.end(),
                     [id](const LeaderboardInfo& l) { return l.id == id; });
}

bool LocalGameService::knownAchievement(std::string_view id) const {
  return std::any_of(settings_.config.achievements.begin(), settings_.config.achievements.end(),
                     [id](const AchievementInfo& a) { return a.id == id; });
}

void LocalGameService::reportScore(std::string_view leaderboardId, int64_t value, const Component* owner, Done done) {
  if (!isSignedIn()) {
    answer(owner, std::move(done), false);
    return;
  }
  if (!knownLeaderboard(leaderboardId)) {
    Log::warning("game service: score for unknown leaderboard " + shown(leaderboardId));
    answer(owner, std::move(done), false);
    return;
  }
  auto it = bests_.find(leaderboardId);
  if (it == bests_.end() || value > it->second.value) {
    bests_.insert_or_assign(std::string(leaderboardId), Best{value, now()});
    save();
  }
  answer(owner, std::move(done), true);
}

void LocalGameService::reportProgress(std::string_view achievementId, double percent, const Component* owner,
                                      Done done) {
  if (!isSignedIn() || std::isnan(percent)) {
    answer(owner, std::move(done), false);
    return;
  }
  if (!knownAchievement(achievementId)) {
    Log::warning("game service: progress for unknown achievement " + shown(achievementId));
    answer(owner, std::move(done), false);
    return;
  }
  percent = std::clamp(percent, 0.0, 100.0);
  Progress& p = progress_[std::string(achievementId)];
  bool changed = false;
  if (percent > p.percent) {
    p.percent = percent;
    changed = true;
  }
  if (p.percent >= 100.0 && p.unlockedAt == 0) {
    p.unlockedAt = std::max<int64_t>(now(), 1);  // 0 means locked
    changed = true;
  }
  if (changed) save();
  answer(owner, std::move(done), true);
}

ScoresAnswer LocalGameService::scoresFor(std::string_view leaderboardId) const {
  ScoresAnswer a;
  if (!isSignedIn() || !knownLeaderboard(leaderboardId)) return a;
  a.ok = true;
  a.localUserId = playerId_;
  if (auto it = bests_.find(leaderboardId); it != bests_.end())
    a.entries.push_back({playerId_, it->second.value, it->second.at});
  return a;
}

ScoreLoad LocalGameService::loadScores(std::string_view leaderboardId) {
  auto state = std::make_shared<detail::ScoreLoadState>();
  std::weak_ptr<detail::ScoreLoadState> weak = state;
  answers_.post(nullptr, [weak, a = scoresFor(leaderboardId)]() mutable {
    auto s = weak.lock();
    if (!s || s->released) return;  // the caller let go of the handle
    s->answer = std::move(a);
    s->done = true;
  });
  return ScoreLoad(std::move(state));
}

void LocalGameService::loadScores(std::string_view leaderboardId, const Component* owner, ScoresDone done) {
  if (!done) return;
  answers_.post(owner, [done = std::move(done), a = scoresFor(leaderboardId)] { done(a); });
}

std::vector<LeaderboardBest> LocalGameService::bests() const {
  std::vector<LeaderboardBest> out;
  for (const LeaderboardInfo& l : settings_.config.leaderboards) {
    LeaderboardBest b{l.id, l.title};
    if (auto it = bests_.find(l.id); it != bests_.end()) {
      b.hasScore = true;
      b.value = it->second.value;
      b.timestamp = it->second.at;
    }
    out.push_back(std::move(b));
  }
  return out;
}

std::vector<AchievementState> LocalGameService::achievements() const {
  std::vector<AchievementState> out;
  for (const AchievementInfo& info : settings_.config.achievements) {
    AchievementState s{info.id, info.title, info.description};
    if (auto it = progress_.find(info.id); it != progress_.end()) {
      s.progress = it->second.percent;
      s.unlocked = it->second.unlockedAt != 0;
      s.unlockedAt = it->second.unlockedAt;
    }
    out.push_back(std::move(s));
  }
  return out;
}

std::string LocalGameService::formatScore(int64_t value, int decimals) {
  decimals = std::clamp(decimals, 0, 6);
  // Unsigned magnitude: -INT64_MIN does not fit in int64.
  const bool negative = value < 0;
  const uint64_t magnitude = negative ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  uint64_t unit = 1;
  for (int i = 0; i < decimals; ++i) unit *= 10;
  std::string text = (negative ? "-" : "") + std::to_string(magnitude / unit);
  if (decimals > 0) {
    std::string fraction = std::to_string(magnitude % unit);
    text += "." + std::string(static_cast<size_t>(decimals) - fraction.size(), '0') + fraction;
  }
  return text;
}

// --- screens -------------------------------------------------------------------------------

GameServicePanelContent LocalGameService::screenContent(bool achievementsScreen) const {
  GameServicePanelContent content;
  content.heading = achievementsScreen ? "Achievements" : "Leaderboards";
  content.screen = achievementsScreen ? GameServicePanelContent::Screen::Achievements
                                      : GameServicePanelContent::Screen::Leaderboards;
  for (const LeaderboardBest& b : bests())
    content.bests.push_back({b.title, b.hasScore ? formatScore(b.value, settings_.decimals) : "No score yet", b.hasScore});
  for (const AchievementState& a : achievements())
    content.achievements.push_back(
        {a.title, a.unlocked, a.unlocked ? FormatUtcDate(a.unlockedAt) : "", a.id, a.description});
  return content;
}

void LocalGameService::show(bool achievementsScreen) {
  if (!isSignedIn()) return;
  Engine* engine = Engine::current();
  if (!engine) {
    Log::warning("game service: no engine to draw the service screen on");
    return;
  }
  GameServicePanel::open(*engine, screenContent(achievementsScreen));
}

void LocalGameService::showLeaderboardsUI() { show(false); }
void LocalGameService::showAchievementsUI() { show(true); }
void LocalGameService::closeUI() { GameServicePanel::close(); }
bool LocalGameService::isUIOpen() const { return GameServicePanel::isOpen(); }

// --- file ----------------------------------------------------------------------------------

void LocalGameService::load() {
  std::string id;
  std::map<std::string, Best, std::less<>> bests;
  std::map<std::string, Progress, std::less<>> progress;
  auto decode = [&](const json& root) -> std::string {
    auto format = root.find("format");
    if (format == root.end() || !format->is_number_integer() || *format != kFormat) return "has no known \"format\"";
    auto player = root.find("player");
    if (player == root.end() || !player->is_object()) return "has no \"player\" object";
    auto pid = player->find("id");
    if (pid == player->end() || !pid->is_string() || !IsValidServiceId(pid->get_ref<const std::string&>()))
      return "has no valid player id";
    id = pid->get<std::string>();
    auto boards = root.find("leaderboards");
    if (boards == root.end() || !boards->is_object()) return "has no \"leaderboards\" object";
    if (boards->size() > kMaxEntries) return "has too many leaderboards";
    for (const auto& [key, entry] : boards->items()) {
      if (!IsValidServiceId(key)) return "has a malformed leaderboard id";
      Best b;
      if (!entry.is_object() || !readInt64(entry, "best", b.value) || !readInt64(entry, "at", b.at))
        return "has a malformed leaderboard entry under \"" + key + "\"";
      bests.emplace(key, b);
    }
    auto achievements = root.find("achievements");
    if (achievements == root.end() || !achievements->is_object()) return "has no \"achievements\" object";
    if (achievements->size() > kMaxEntries) return "has too many achievements";
    for (const auto& [key, entry] : achievements->items()) {
      if (!IsValidServiceId(key)) return "has a malformed achievement id";
      Progress p;
      auto percent = entry.is_object() ? entry.find("progress") : entry.end();
      if (!entry.is_object() || percent == entry.end() || !percent->is_number() ||
          !readInt64(entry, "unlockedAt", p.unlockedAt))
        return "has a malformed achievement entry under \"" + key + "\"";
      p.percent = percent->get<double>();
      if (!(p.percent >= 0 && p.percent <= 100) || p.unlockedAt < 0 || (p.unlockedAt != 0) != (p.percent >= 100))
        return "has an achievement out of range under \"" + key + "\"";
      progress.emplace(key, p);
    }
    return "";
  };
  if (file_.load(kMaxFileBytes, decode)) {
    playerId_ = std::move(id);
    bests_ = std::move(bests);
    progress_ = std::move(progress);
  } else {
    playerId_ = newPlayerId();
    bests_.clear();
    progress_.clear();
  }
}

void LocalGameService::save() { pendingSave_.request(); }

void LocalGameService::write() {
  json boards = json::object();
  for (const auto& [id, b] : bests_) boards[id] = {{"best", b.value}, {"at", b.at}};
  json achievements = json::object();
  for (const auto& [id, p] : progress_) achievements[id] = {{"progress", p.percent}, {"unlockedAt", p.unlockedAt}};
  json root = {{"format", kFormat},
               {"player", {{"id", playerId_}}},
               {"leaderboards", std::move(boards)},
               {"achievements", std::move(achievements)}};
  file_.save(root);
}

}  // namespace platform
