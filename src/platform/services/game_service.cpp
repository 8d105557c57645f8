#include "platform/services/game_service.h"

#include "platform/services/local_game_service.h"
#include "platform/services/online_game_service.h"
#include "platform/services/paths.h"
#include "platform/services/preferences.h"

namespace platform {

ScoreLoad& ScoreLoad::operator=(ScoreLoad&& other) noexcept {
  if (this != &other) {
    if (state_) state_->released = true;
    state_ = std::move(other.state_);
  }
  return *this;
}

ScoreLoad::~ScoreLoad() {
  if (state_) state_->released = true;
}

const ScoresAnswer& ScoreLoad::answer() const {
  static const ScoresAnswer none;
  return done() ? state_->answer : none;
}

WaitUntil<std::function<bool()>> ScoreLoad::wait() const {
  std::shared_ptr<const detail::ScoreLoadState> s = state_;
  return {std::function<bool()>([s] { return !s || s->done; })};
}

namespace {

struct Registry {
  std::unique_ptr<GameService> service;
  bool installed = false;  // a service given by install(), kept across data roots
  unsigned rootGeneration = 0;
  GameServiceConfig config;
  std::string url;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

GameService& GameServices::get() {
  Registry& r = registry();
  if (r.service && !r.installed && r.rootGeneration != Paths::rootGeneration()) r.service.reset();
  if (!r.service) {
    r.rootGeneration = Paths::rootGeneration();
    if (r.url.empty()) r.service = std::make_unique<LocalGameService>(LocalGameServiceSettings{.config = r.config});
    else r.service = std::make_unique<OnlineGameService>(OnlineGameServiceSettings{.url = r.url, .config = r.config});
  }
  return *r.service;
}

void GameServices::configure(GameServiceConfig config) { registry().config = std::move(config); }

const GameServiceConfig& GameServices::config() { return registry().config; }

void GameServices::setServiceURL(std::string url) { registry().url = std::move(url); }

const std::string& GameServices::serviceURL() { return registry().url; }

std::string GameServices::chooseServiceURL(const std::string& given, std::string* problem) {
  auto web = [](const std::string& url) { return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0; };
  if (!given.empty()) return web(given) ? given : std::string();
  std::string stored = Preferences::getString(kServiceURLPreference);
  if (stored.empty() || web(stored)) return stored;
  if (problem) *problem = std::string("the stored ") + kServiceURLPreference + " is not an http or https address";
  return {};
}

void GameServices::install(std::unique_ptr<GameService> service) {
  Registry& r = registry();
  r.installed = service != nullptr;
  r.service = std::move(service);
}

void GameServices::restart() {
  Registry& r = registry();
  if (!r.installed) r.service.reset();
}

}  // namespace platform
