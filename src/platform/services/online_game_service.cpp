/*
 * Puts a server connection on top of the offline game service: local_ takes sign-in, scores and
 * progress, while runs, achievements and leaderboards go to the server when it can be reached. A
 * pump calls tick() at the start of each frame, which handles finished answers first, then starts
 * a sign-in or sends the next waiting run and achievement. A request member with an empty address
 * counts as idle, so the methods finishing a single request move it out first. Runs wait in the
 * outbox and achievements in a queue, and failures push back the next try.
 */
#include "platform/services/online_game_service.h"

#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/engine_system.h"
#include "platform/core/log.h"
#include "platform/ui/game_service_panel.h"
#include "wire/encoding.h"
#include "wire/signing.h"

namespace platform {

using nlohmann::json;

namespace {

// The constructor adds a service and the destructor takes it out, so the pump can tell from this
// list whether a pointer in its copy is still alive.
std::vector<OnlineGameService*>& liveServices() {
  // Never destroyed: the service registry's static may outlive it and end a service at exit.
  static auto* live = new std::vector<OnlineGameService*>;
  return *live;
}

// Moves the online services on at the start of each frame.
class OnlineServicePump final : public EngineSystem {
 public:
  void beginFrame(Engine&) override {
    ticking_ = liveServices();  // a copy: a tick may make or end a service
    // The live list is searched again before each call, because an earlier tick in this loop may
    // have ended a service further on; its pointer is compared but not followed.
    for (OnlineGameService* s : ticking_)
      if (std::find(liveServices().begin(), liveServices().end(), s) != liveServices().end()) s->tick();
  }

 private:
  std::vector<OnlineGameService*> ticking_;
};

// Board names go into request paths as they are; being limited to these three words, they need no
// escaping there.
bool isBoardName(std::string_view b) { return b == "easy" || b == "normal" || b == "hard"; }

bool isHex(std::string_view s, size_t size) {
  return s.size() == size && std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Parses without exceptions: a broken body gives a discarded value, which is not an object, so the
// field helpers return their fallbacks.
json parse(const HttpRequest& r) { return json::parse(r.body(), nullptr, false); }

// The error code of a refusal ("unknown-player"), or empty.
std::string errorCode(const HttpRequest& r) {
  json body = parse(r);
  if (body.is_object())
    if (auto it = body.find("error"); it != body.end() && it->is_string()) {
      std::string code = it->get<std::string>();
      code.resize(std::min<size_t>(code.size(), 40));
      // Only what a code is made of goes into a log line.
      std::erase_if(code, [](char c) { return !((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'); });
      return code;
    }
  return {};
}

// A number above the int64 range counts as missing: 9223372036854775808 gives the fallback and not
// a negative value.
int64_t intField(const json& o, const char* key, int64_t fallback = 0) {
  if (!o.is_object()) return fallback;
  auto it = o.find(key);
  if (it == o.end() || !it->is_number_integer()) return fallback;
  if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return fallback;
  return it->get<int64_t>();
}

std::string stringField(const json& o, const char* key) {
  if (!o.is_object()) return {};
  auto it = o.find(key);
  return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A name from the server as the screen may show it: no control characters, at most 24 bytes
// (cut on a character boundary).
std::string shownName(std::string name) {
  std::erase_if(name, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
  if (name.size() > 24) {
    // name[cut] is the first byte to be dropped. If it continues a UTF-8 character, the cut moves
    // back to that character's first byte: with 23 ASCII letters and then a two-byte letter, byte
    // 24 is a continuation, so 23 bytes remain.
    size_t cut = 24;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xc0) == 0x80) --cut;
    name.resize(cut);
  }
  return name.empty() ? "?" : name;
}

// Refusals of the request itself: the same request will never succeed.
bool refused(const HttpRequest& r) { return r.status() >= 400 && r.status() < 500 && r.status() != 429; }
// No answer at all: the server is out of reach.
bool unreachable(const HttpRequest& r) { return r.status() == 0; }

}  // namespace

// local_ and outbox_ are built from settings_, so settings_ has to be declared before them in the
// class.
OnlineGameService::OnlineGameService(OnlineGameServiceSettings settings)
    : settings_(std::move(settings)),
      local_([this] {
        // The local service always gets this service's configuration, so both know the same
        // identifiers; its clock is replaced only when it has none of its own.
        LocalGameServiceSettings l = settings_.local;
        l.config = settings_.config;
        if (!l.clock) l.clock = settings_.clock;
        return l;
      }()),
      outbox_((settings_.dir.empty() ? OnlineServiceDataPath() : settings_.dir) / "outbox") {
  // The address is split because a signature covers the path with its prefix but not the host. One
  // ending in "host/api/" gives an origin ending in "host" and the prefix "/api"; one without a
  // path gives an empty prefix.
  std::string url = settings_.url;
  while (!url.empty() && url.back() == '/') url.pop_back();
  const size_t scheme = url.find("://");
  const size_t slash = scheme == std::string::npos ? std::string::npos : url.find('/', scheme + 3);
  origin_ = url.substr(0, slash);
  prefix_ = slash == std::string::npos ? std::string() : url.substr(slash);
  // The scheme is tested first: without "://" the position is npos, and adding 3 to it would wrap
  // around. The size test refuses an address with nothing between the scheme and the path.
  urlValid_ = (url.starts_with("http://") || url.starts_with("https://")) && origin_.size() > scheme + 3 &&
              url.find_first_of("?# \t\r\n") == std::string::npos;
  if (!urlValid_) Log::error("online service: the service address is not an http or https address; staying offline");
  liveServices().push_back(this);
  wanted_ = settings_.signInAtStart;
  if (!outbox_.items().empty())
    Log::line("online service: " + std::to_string(outbox_.items().size()) + " run(s) wait in the outbox");
  attach();
}

OnlineGameService::~OnlineGameService() { std::erase(liveServices(), this); }

int64_t OnlineGameService::now() const { return settings_.clock ? settings_.clock() : SystemUnixSeconds(); }

// One pump serves all services of an engine. When no engine exists yet at construction, the public
// calls that use the server try again; until a pump is there, nothing ticks.
void OnlineGameService::attach() const {
  Engine* engine = Engine::current();
  if (engine && !engine->system<OnlineServicePump>()) engine->addSystem(std::make_unique<OnlineServicePump>());
}

size_t OnlineGameService::requestsInFlight() const {
  size_t n = 0;
  for (const HttpRequest* r : {&signInRequest_, &runRequest_, &ticketRequest_, &achievementRequest_})
    n += !r->url().empty();  // until its answer has been handled
  return n + boardFetches_.size();
}

// Loaded at the first sign-in attempt. A failure is remembered, because startSignIn() then leaves
// the link offline and tick() comes back here every frame; without the flag each frame would touch
// the disk and log an error.
bool OnlineGameService::ensureIdentity() {
  if (identity_) return true;
  if (identityFailed_) return false;
  std::string error;
  const std::filesystem::path dir = settings_.dir.empty() ? OnlineServiceDataPath() : settings_.dir;
  identity_ = ServiceIdentity::loadOrCreate(dir / "identity.key", &error);
  if (!identity_) {
    identityFailed_ = true;
    Log::error("online service: no player identity (" + error + "); staying offline");
  }
  return identity_.has_value();
}

// A signed call needs identity_ to be set; startSignIn() sees to that before the first one, and
// the others follow from it. Time and nonce are made anew for each call, so a retry goes through
// here again instead of resending old headers.
HttpRequest OnlineGameService::call(std::string_view method, std::string_view path, std::string body, bool sign) {
  HttpSend send;
  send.method = std::string(method);
  send.url = origin_ + prefix_ + std::string(path);
  if (!body.empty()) send.headers.emplace_back("Content-Type", "application/json");
  if (sign) {
    const std::string time = std::to_string(now());
    const std::string nonce = velmora::wire::RandomHex(16);
    const std::string text = velmora::wire::SigningText(send.method, prefix_ + std::string(path), time, nonce, body);
    send.headers.emplace_back("X-Velmora-Key", identity_->publicKeyHex());
    send.headers.emplace_back("X-Velmora-Time", time);
    send.headers.emplace_back("X-Velmora-Nonce", nonce);
    send.headers.emplace_back("X-Velmora-Signature", identity_->signHex(text));
  }
  // Moved only now, since the signature above is computed over the same body.
  send.body = std::move(body);
  return HttpRequest::send(std::move(send), settings_.http);
}

// Doubles the first delay for each further failure up to the maximum. With a first delay of 5 and
// a maximum of 60, failures 1 to 5 wait 5, 10, 20, 40 and 60 seconds. The loop stops at the
// maximum, so a long outage does not keep doubling, and the result is at least 1.
int64_t OnlineGameService::backoff(int failures) const {
  int64_t wait = std::max<int64_t>(settings_.firstRetrySeconds, 1);
  for (int i = 1; i < failures && wait < settings_.maxRetrySeconds; ++i) wait *= 2;
  return std::min(wait, std::max<int64_t>(settings_.maxRetrySeconds, 1));
}

// --- sign-in -------------------------------------------------------------------------------

void OnlineGameService::signIn(const Component* owner, Done done) {
  attach();
  // The caller's answer comes from the local service and does not wait for the server.
  local_.signIn(owner, std::move(done));
  // When a connection is already wanted, the planned retry time stays, so repeated calls do not
  // cut the wait short.
  if (!wanted_) {
    wanted_ = true;
    retryAt_ = 0;
  }
}

// Clearing the requests means that late answers are no longer handled. A run whose request is
// dropped here is still in the outbox, since finishRun() removes it only after an answer; queued
// achievements stay as well.
void OnlineGameService::signOut() {
  local_.signOut();
  wanted_ = false;
  link_ = Link::Offline;
  step_ = SignInStep::None;
  signInRequest_ = {};
  runRequest_ = {};
  ticketRequest_ = {};
  achievementRequest_ = {};
  boardFetches_.clear();
}

void OnlineGameService::goOffline(const std::string& why) {
  if (failures_ == 0) Log::warning("online service: offline (" + why + ")");  // once, not at every retry
  link_ = Link::Offline;
  step_ = SignInStep::None;
  // Counted before the delay is computed, so the first failure waits backoff(1). Only
  // becomeOnline() sets the count back to zero, which also lets the next outage be logged again.
  ++failures_;
  retryAt_ = now() + backoff(failures_);
}

void OnlineGameService::startSignIn() {
  if (!urlValid_ || !ensureIdentity()) return;
  // While the link is Connecting, tick() starts no second attempt.
  link_ = Link::Connecting;
  step_ = SignInStep::Me;
  signInRequest_ = call("GET", "/v1/me", "", true);
}

// Shared by both ways of signing in: the answer for a known player and the one for a new
// registration. Broken JSON or a missing id reads as 0 and counts as a failed attempt.
// Achievements the server lists are noted so that reportProgress() does not queue them again.
void OnlineGameService::becomeOnline(const std::string& answer) {
  json me = json::parse(answer, nullptr, false);
  const int64_t id = intField(me, "id");
  if (id <= 0) {
    goOffline("the server's answer has no player id");
    return;
  }
  playerId_ = id;
  playerName_ = shownName(stringField(me, "name"));
  if (me.is_object())
    if (auto list = me.find("achievements"); list != me.end() && list->is_array())
      for (const json& a : *list)
        if (a.is_string() && achievementsKnown_.size() < 256) achievementsKnown_.insert(a.get<std::string>());
  step_ = SignInStep::None;
  link_ = Link::Online;
  failures_ = 0;
  Log::line("online service: signed in as player " + std::to_string(playerId_));
}

// Walks the steps: Me ends online or, for an unknown key, goes on to Register; Register ends
// online, goes back to Me on 409, or starts over under a plain name. Whatever matches none of
// these goes offline with a delay.
void OnlineGameService::finishSignIn() {
  HttpRequest r = std::move(signInRequest_);
  if (step_ == SignInStep::Me) {
    if (r.status() == 200) return becomeOnline(r.body());
    if (r.status() == 401 && errorCode(r) == "unknown-player") {
      // First use of this key here: register it.
      step_ = SignInStep::Register;
      std::string name = settings_.playerName;
      // The plain name takes the first 6 hex digits of the public key: a key beginning with a1b2c3
      // registers as "Player-a1b2c3".
      if (name.empty() || triedOtherName_) name = "Player-" + identity_->publicKeyHex().substr(0, 6);
      signInRequest_ = call("POST", "/v1/players", json{{"name", name}}.dump(), true);
      return;
    }
  } else if (step_ == SignInStep::Register) {
    if (r.status() == 201) return becomeOnline(r.body());
    if (r.status() == 409) {  // registered meanwhile: ask who we are
      step_ = SignInStep::Me;
      signInRequest_ = call("GET", "/v1/me", "", true);
      return;
    }
    if (r.status() == 400 && !triedOtherName_ && !settings_.playerName.empty()) {
      Log::warning("online service: the server refused the player name; registering under a plain one");
      // Set once and kept, so a second refusal falls through to goOffline() and does not loop.
      // With retryAt_ at 0, the tick that is running starts the sign-in over at once.
      triedOtherName_ = true;
      step_ = SignInStep::None;
      link_ = Link::Offline;
      retryAt_ = 0;
      return;
    }
  }
  const std::string code = errorCode(r);
  goOffline(r.status() ? "HTTP " + std::to_string(r.status()) + (code.empty() ? "" : " " + code) : r.error());
}

// --- scores and achievements ---------------------------------------------------------------

void OnlineGameService::reportScore(std::string_view leaderboardId, int64_t value, const Component* owner, Done done) {
  // A score without its run's recording proves nothing to the server: the bests stay local.
  local_.reportScore(leaderboardId, value, owner, std::move(done));
}

void OnlineGameService::reportProgress(std::string_view achievementId, double percent, const Component* owner,
                                       Done done) {
  attach();
  local_.reportProgress(achievementId, percent, owner, std::move(done));
  // Only complete achievements go to the server. Written as a negated comparison so that a NaN
  // percentage also returns here.
  if (!(percent >= 100.0) || !isSignedIn() || !IsValidServiceId(achievementId)) return;
  // The server knows an achievement by its online name where the deployment gives one.
  const auto info = std::find_if(settings_.config.achievements.begin(), settings_.config.achievements.end(),
                                 [&](const AchievementInfo& a) { return a.id == achievementId; });
  const bool named = info != settings_.config.achievements.end() && !info->online.empty();
  const std::string name = named ? info->online : std::string(achievementId);
  if (achievementsKnown_.contains(name)) return;
  if (std::find(achievementQueue_.begin(), achievementQueue_.end(), name) != achievementQueue_.end()) return;
  // Names queue up while offline too and are sent once the link is online. With 64 waiting, a new
  // one is left out, and a later report can still queue it.
  if (achievementQueue_.size() < 64) achievementQueue_.push_back(name);
}

void OnlineGameService::sendNextAchievement() {
  if (achievementQueue_.empty() || now() < achievementRetryAt_) return;
  achievementRequest_ = call("POST", "/v1/achievements", json{{"id", achievementQueue_.front()}}.dump(), true);
}

void OnlineGameService::finishAchievement() {
  HttpRequest r = std::move(achievementRequest_);
  if (achievementQueue_.empty()) return;
  // The front is still the name that was sent: new names go to the back, and only this method
  // removes any.
  const std::string id = achievementQueue_.front();
  if (r.status() == 429) {
    achievementRetryAt_ = now() + backoff(1);
    return;
  }
  if (unreachable(r) || r.status() >= 500) {
    // After a server error the wait is one doubling longer than after a 429. The name stays at the
    // front and is sent again.
    achievementRetryAt_ = now() + backoff(2);
    if (unreachable(r)) goOffline(r.error());
    return;
  }
  achievementQueue_.erase(achievementQueue_.begin());
  // Unlocked, or not backed by the runs the server has: either way, not again this session.
  achievementsKnown_.insert(id);
  if (r.status() != 200) Log::line("online service: the server did not unlock " + id + " (" + errorCode(r) + ")");
}

// --- runs ----------------------------------------------------------------------------------

void OnlineGameService::runStarted(std::string_view board) {
  attach();
  // Nothing of the previous run may reach this one. Clearing awaitingTicket_ also frees an earlier
  // run that was held back for its ticket, so it is sent without one, and dropping the request
  // keeps its late answer from being taken for this run's ticket.
  ticket_.reset();
  awaitingTicket_.clear();
  ticketRequest_ = {};
  ticketBoard_ = isBoardName(board) ? std::string(board) : std::string();
  // Offline, the run goes without a ticket: listed as played offline.
  if (ticketBoard_.empty() || !online()) return;
  ticketRequest_ = call("POST", "/v1/tickets", json{{"board", ticketBoard_}}.dump(), true);
}

// The ticket goes to the run in progress or, if that run was already submitted, to its item in the
// outbox. An item no longer there loses the ticket.
void OnlineGameService::finishTicket() {
  HttpRequest r = std::move(ticketRequest_);
  json answer = parse(r);
  const std::string ticket = stringField(answer, "ticket");
  if (r.status() == 201 && isHex(ticket, 32)) {
    if (awaitingTicket_.empty()) {
      ticket_ = ticket;
    } else if (const OutboxItem* item = outbox_.find(awaitingTicket_)) {
      OutboxItem copy = *item;  // the run ended before its ticket came
      copy.ticket = ticket;
      outbox_.update(copy);
    }
  } else if (unreachable(r)) {
    goOffline(r.error());
  } else {
    Log::warning("online service: no ticket for this run (HTTP " + std::to_string(r.status()) + " " + errorCode(r) + ")");
  }
  // Cleared after every outcome, a refusal included; sendNextRun() skips the run named here, so a
  // name left behind would hold it back.
  awaitingTicket_.clear();
}

void OnlineGameService::submitRun(std::string_view board, int64_t scoreTenths, std::vector<uint8_t> recording) {
  attach();
  if (!isBoardName(board)) {
    Log::error("online service: a run on an unknown board is not submitted");
    return;
  }
  if (recording.empty() || recording.size() > kMaxRecordingBytes) {
    Log::error("online service: a run's recording of " + std::to_string(recording.size()) +
               " bytes is not submitted (1 to " + std::to_string(kMaxRecordingBytes) + " bytes)");
    return;
  }
  OutboxItem item;
  item.board = std::string(board);
  item.scoreTenths = scoreTenths;
  item.recordingBase64 = velmora::wire::EncodeBase64(recording.data(), recording.size());
  item.queuedAt = now();
  // A ticket belongs to the board named in runStarted(). For another board, or a second submission
  // without a new start, ticketBoard_ does not match and the run goes without a ticket.
  const bool sameRun = ticketBoard_ == board;
  if (sameRun) item.ticket = ticket_;
  // Asked and not yet answered (or answered and not yet handled): the answer goes to this run.
  const bool ticketComing = sameRun && !ticket_ && !ticketRequest_.url().empty();
  // One ticket is one run.
  ticket_.reset();
  ticketBoard_.clear();
  if (!outbox_.add(item)) return;
  if (ticketComing) awaitingTicket_ = item.name;
  else ticketRequest_ = {};
}

void OnlineGameService::sendNextRun() {
  if (now() < runRetryAt_) return;
  for (const OutboxItem& item : outbox_.items()) {
    // A run still waiting for its ticket does not block those behind it.
    if (item.name == awaitingTicket_) continue;
    OutboxItem sent = item;
    // Only the copy being sent loses an old ticket; the stored item keeps it. With a limit of 600
    // seconds, a run queued at 1000 carries its ticket up to 1600 and goes without it from 1601.
    if (sent.ticket && now() - sent.queuedAt > settings_.ticketFreshSeconds) sent.ticket.reset();
    runName_ = item.name;
    runRequest_ = call("POST", "/v1/scores", ServiceOutbox::requestBody(sent), true);
    return;
  }
}

// The order of the checks matters: 429 and the two special 401 answers keep the run in the outbox
// and must come before the general refusal, which removes it.
void OnlineGameService::finishRun() {
  HttpRequest r = std::move(runRequest_);
  const std::string name = std::exchange(runName_, std::string());
  if (r.status() >= 200 && r.status() < 300) {
    outbox_.remove(name);
    runFailures_ = 0;
    const int64_t id = intField(parse(r), "id");
    if (id > 0 && delivered_.size() < 1024) delivered_.push_back(id);
    Log::line("online service: submitted a run (" + std::to_string(id) + ")");
    return;
  }
  if (r.status() == 429) {
    int64_t wait = 0;
    const std::string after = r.header("Retry-After");
    // The header counts only if all of it is a whole number of seconds of at least 1: "120" waits
    // 120 and "7200" is cut to 3600. A date, an empty or a negative value falls back to the
    // growing delay.
    const auto [end, error] = std::from_chars(after.data(), after.data() + after.size(), wait);
    if (error != std::errc() || end != after.data() + after.size() || wait < 1) wait = backoff(++runFailures_);
    runRetryAt_ = now() + std::min<int64_t>(wait, 3600);
    return;
  }
  if (r.status() == 401 && errorCode(r) == "unknown-player") {
    // The server has forgotten the player: register again and keep the run.
    goOffline("the server does not know this player");
    // Has to follow goOffline(), which sets a later time. The tick that is running then starts the
    // sign-in again, where the unknown key leads to registration.
    retryAt_ = now();
    return;
  }
  if (r.status() == 401 && errorCode(r) == "stale-time") {
    // This machine's clock is off: the run is good, so it waits for the clock to be set
    // right rather than being lost.
    if (runFailures_ == 0) Log::warning("online service: the server finds this machine's clock wrong; the run waits");
    runRetryAt_ = now() + backoff(++runFailures_);
    return;
  }
  if (refused(r)) {
    Log::error("online service: the server refused a queued run (HTTP " + std::to_string(r.status()) + " " +
               errorCode(r) + "); dropped it");
    outbox_.remove(name);
    return;
  }
  // The rest, such as a 500 or no answer, tries the same run again later. Only an unreachable
  // server takes the link down; after a server error it stays online.
  runRetryAt_ = now() + backoff(++runFailures_);
  if (unreachable(r)) goOffline(r.error());
}

// --- the leaderboards screen ---------------------------------------------------------------

void OnlineGameService::showLeaderboardsUI() {
  attach();
  if (!isSignedIn()) return;
  Engine* engine = Engine::current();
  if (!engine) return;
  GameServicePanelContent content = local_.screenContent(false);
  // Answers still on their way for an earlier opening are dropped, so they cannot fill the screen
  // opened now.
  boardFetches_.clear();
  const bool anyBoard = std::any_of(settings_.config.leaderboards.begin(), settings_.config.leaderboards.end(),
                                    [](const LeaderboardInfo& l) { return isBoardName(l.board); });
  if (!online() || !anyBoard) {
    content.status = std::string(kOfflineText);
    GameServicePanel::open(*engine, content);
    return;
  }
  // The panel opens at once with the local bests; finishBoards() fills in the server's lists later
  // and uses the serial to recognise this panel.
  content.status = std::string(kLoadingText);
  GameServicePanel* panel = GameServicePanel::open(*engine, content);
  boardPanel_ = panel ? panel->serial() : 0;
  for (const LeaderboardInfo& l : settings_.config.leaderboards) {
    if (!isBoardName(l.board)) continue;
    const std::string path = "/v1/boards/" + l.board + "?period=all&limit=" + std::to_string(std::clamp(settings_.boardTop, 1, 100)) +
                             "&player=" + std::to_string(playerId_);
    boardFetches_.push_back({l.board, l.title, call("GET", path, "", false)});
  }
}

GameServicePanelContent OnlineGameService::boardsContent() const {
  GameServicePanelContent content = local_.screenContent(false);
  content.status = std::string(kOnlineText);
  for (const BoardFetch& f : boardFetches_) {
    json answer = parse(f.request);
    GameServicePanelContent::Board board;
    board.title = f.title;
    // value() throws on anything but an object, so the type is checked first.
    const json player = answer.is_object() ? answer.value("player", json()) : json();
    board.playerLine = player.is_object() ? "Your rank: " + std::to_string(intField(player, "rank")) : "No score yet";
    int64_t lastRank = 0;
    auto add = [&](const json& e) {
      const int64_t rank = intField(e, "rank");
      if (rank <= lastRank) return;  // already listed (the top and the neighbours overlap)
      // A jump in rank gets a "..." row: after ranks 1 to 10, neighbours from 40 to 44 follow such
      // a row, while neighbours from 9 to 13 add just 11, 12 and 13 without one.
      if (lastRank > 0 && rank > lastRank + 1) board.rows.push_back({"", "...", "", false, true});
      lastRank = rank;
      std::string name = shownName(stringField(e, "name"));
      if (auto offline = e.find("offline"); offline != e.end() && offline->is_boolean() && offline->get<bool>())
        name += " (offline)";
      board.rows.push_back({std::to_string(rank), std::move(name),
                            LocalGameService::formatScore(intField(e, "scoreTenths"), 1),
                            intField(e, "playerId") == playerId_, false});
    };
    // Counts the entries looked at across both lists, repeated ones included, so a long answer
    // cannot fill the screen with more than 40 of them per board.
    size_t count = 0;
    for (const char* list : {"entries", "around"}) {
      if (!answer.is_object() || !answer.contains(list) || !answer[list].is_array()) continue;
      for (const json& e : answer[list])
        if (e.is_object() && ++count <= 40) add(e);
    }
    content.boards.push_back(std::move(board));
  }
  return content;
}

void OnlineGameService::finishBoards() {
  // If the player has closed the panel or another one is open, the serial differs and the answers
  // are thrown away.
  const bool stillOpen = GameServicePanel::current() && GameServicePanel::current()->serial() == boardPanel_;
  bool ok = true;
  std::string why;
  // One failed board turns the whole screen back to the local bests, so server and local lists are
  // not mixed. Only a missing answer sets the reason that takes the link offline; an error status
  // does not.
  for (const BoardFetch& f : boardFetches_) {
    if (f.request.status() == 200 && parse(f.request).is_object()) continue;
    ok = false;
    if (unreachable(f.request)) why = f.request.error();
  }
  Engine* engine = Engine::current();
  if (stillOpen && engine) {
    GameServicePanelContent content = ok ? boardsContent() : local_.screenContent(false);
    if (!ok) content.status = std::string(kOfflineText);
    GameServicePanel::open(*engine, content);
  }
  // Cleared only after boardsContent() has read the answers. Left filled, the list would make
  // tick() call this method again every frame.
  boardFetches_.clear();
  if (!why.empty()) goOffline(why);
}

// --- the frame's network work ----------------------------------------------------------------

void OnlineGameService::tick() {
  auto finished = [](const HttpRequest& r) { return !r.url().empty() && r.done(); };
  if (finished(signInRequest_)) finishSignIn();
  // Tickets are handled before runs are sent, so a run that was waiting for its ticket can go out
  // with it in this same tick.
  if (finished(ticketRequest_)) finishTicket();
  if (finished(runRequest_)) finishRun();
  if (finished(achievementRequest_)) finishAchievement();
  if (!boardFetches_.empty() &&
      std::all_of(boardFetches_.begin(), boardFetches_.end(), [](const BoardFetch& f) { return f.request.done(); }))
    finishBoards();

  // After signOut() nothing new is started from here, while waiting runs and achievements stay
  // where they are.
  if (!wanted_ || !urlValid_) return;
  if (link_ == Link::Offline && now() >= retryAt_) startSignIn();
  if (link_ != Link::Online) return;
  // One run and one achievement at a time: the next is sent only when the previous answer has been
  // handled.
  if (runRequest_.url().empty()) sendNextRun();
  if (achievementRequest_.url().empty()) sendNextAchievement();
}

}  // namespace platform
