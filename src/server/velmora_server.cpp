/*
 * Puts the service's HTTP interface in front of the storage. A request first passes the address
 * limit, then reaches its route; signedCaller() checks a signed one and answers any refusal
 * itself. start() serves on a thread of its own and run() on the caller's, both with the same
 * worker threads, and stop() ends the listening before it joins the workers.
 */
#include "server/velmora_server.h"

#include <httplib.h>

#include <cstdio>

#include "server/crypto.h"
#include "wire/encoding.h"
#include "wire/signing.h"
#include "server/json_reply.h"

namespace velmora::server {

// The limiters read settings_, not the moved-from parameter, so settings_ must be declared before
// them in the class.
VelmoraServer::VelmoraServer(ServerSettings settings, Storage& storage, Clock& clock)
    : settings_(std::move(settings)),
      storage_(storage),
      clock_(clock),
      keyLimiter_(clock, settings_.keyPerMinute, settings_.keyBurst),
      addressLimiter_(clock, settings_.addressPerMinute, settings_.addressBurst),
      submitLimiter_(clock, settings_.submitPerMinute, settings_.submitBurst),
      registerLimiter_(clock, settings_.registerPerMinute, settings_.registerBurst),
      http_(std::make_unique<httplib::Server>()) {
  CryptoInit();
  installRoutes();
}

VelmoraServer::~VelmoraServer() { stop(); }

// The route table. Pages (HTML) sit beside the API under paths of their own.
void VelmoraServer::installRoutes() {
  httplib::Server& s = *http_;
  // Wraps a member function as a library handler; `this` is captured, so the server object must
  // not move or die while requests run.
  const auto route = [this](Route handler) {
    return [this, handler](const httplib::Request& req, httplib::Response& res) { (this->*handler)(req, res); };
  };
  s.Get("/v1/health", route(&VelmoraServer::health));
  s.Post("/v1/players", route(&VelmoraServer::registerPlayer));
  s.Put("/v1/me/name", route(&VelmoraServer::rename));
  s.Get("/v1/me", route(&VelmoraServer::me));
  s.Post("/v1/tickets", route(&VelmoraServer::ticket));
  s.Post("/v1/scores", route(&VelmoraServer::submit));
  // At most 18 digits, so the id fits an int64_t: 999999999999999999 is below its limit of about
  // 9.22e18.
  s.Get(R"(/v1/scores/(\d{1,18}))", route(&VelmoraServer::score));
  s.Get(R"(/v1/boards/([a-z]{1,16}))", route(&VelmoraServer::board));
  s.Post("/v1/achievements", route(&VelmoraServer::unlockAchievement));
  s.Get(R"(/v1/runs/(\d{1,18})/recording)", route(&VelmoraServer::recording));
  // Everything else a browser asks for is a page (their routes are the page library's).
  s.Get(R"(/.*)", route(&VelmoraServer::page));

  s.new_task_queue = [threads = settings_.threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  s.set_payload_max_length(settings_.bodyCap);
  s.set_read_timeout(settings_.readTimeoutSeconds, 0);
  s.set_write_timeout(settings_.readTimeoutSeconds, 0);
  s.set_keep_alive_timeout(5);
  // Answers go out in a few writes; without this each kept-alive request can wait on a delayed ACK.
  s.set_tcp_nodelay(true);
  // Runs before a route is chosen, so health checks and pages count against the address limit too.
  s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (const int64_t wait = addressLimiter_.take(clientAddress(req)); wait > 0) {
      refuse(req, res, {429, "rate-limited", "too many requests from this address", wait});
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // Answers the library gives itself (no route, a body over the cap, a request it cannot read)
  // get the API's error body; those the handlers wrote stay as they are.
  s.set_error_handler([this](const httplib::Request& req, httplib::Response& res) {
    // A body means that a handler has already answered, for instance with a 404 page of its own.
    // Of the library's own answers, a 404 is sent without a log line, while the others go through
    // refuse().
    if (!res.body.empty()) return;
    if (res.status == 413) refuse(req, res, {413, "too-large", "the body is over the size cap"});
    else if (res.status == 404) ReplyJson(res, 404, {{"error", "not-found"}, {"message", "no such resource"}});
    else refuse(req, res, {res.status, "bad-request", "the request could not be read"});
  });
  s.set_exception_handler([this](const httplib::Request& req, httplib::Response& res, std::exception_ptr error) {
    std::string what = "unknown error";
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    // The details go to the log only; the client gets a fixed text.
    log("error " + req.method + " " + ForLog(req.path) + ": " + ForLog(what, 300));
    ReplyJson(res, 500, {{"error", "server-error"}, {"message", "the server failed; try again later"}});
  });
}

// Returns the port in use, which matters when the setting is 0 and the system picks one, or -1
// when binding fails. Binding happens before any thread starts, so a failure leaves nothing to
// stop.
int VelmoraServer::start() {
  int port = settings_.port;
  if (port == 0) {
    port = http_->bind_to_any_port(settings_.host);
    if (port < 0) return -1;
  } else if (!http_->bind_to_port(settings_.host, port)) {
    return -1;
  }
  // Set before the thread exists, so a stop() right after start() knows that listening is still to
  // come.
  listenPending_ = true;
  listener_ = std::thread([this] {
    http_->listen_after_bind();
    listenPending_ = false;
  });
  for (int i = 0; i < settings_.workers; ++i) workers_.emplace_back([this] { workerLoop(); });
  return port;
}

// Blocks until stop() is called from another thread or listening fails, then joins the workers.
// False means that the port could not be bound or that listening ended with an error.
bool VelmoraServer::run() {
  if (!http_->bind_to_port(settings_.host, settings_.port)) return false;
  for (int i = 0; i < settings_.workers; ++i) workers_.emplace_back([this] { workerLoop(); });
  listenPending_ = true;
  const bool ok = http_->listen_after_bind();
  listenPending_ = false;
  stop();
  return ok;
}

// Waits first for a pending listen to be running, because stopping the library's server earlier
// has no effect and the join would then wait for good. Calling it again later finds nothing left
// to join, so the destructor can follow run().
void VelmoraServer::stop() {
  while (listenPending_ && !http_->is_running()) std::this_thread::yield();
  http_->stop();
  if (listener_.joinable()) listener_.join();
  {
    // The flag changes under the mutex so that a worker about to wait cannot miss both the flag
    // and the wake-up.
    std::lock_guard lock(workMutex_);
    stopping_ = true;
  }
  workArrived_.notify_all();
  for (auto& w : workers_)
    if (w.joinable()) w.join();
  workers_.clear();
}

void VelmoraServer::log(const std::string& line) {
  // The log callback also runs under this lock, so it gets one line at a time.
  std::lock_guard lock(logMutex_);
  if (settings_.log) settings_.log(line);
  else std::fprintf(stderr, "velmora-server: %s\n", line.c_str());
}

std::string VelmoraServer::clientAddress(const httplib::Request& req) const {
  if (settings_.trustForwardedFor && req.has_header("X-Forwarded-For")) {
    const std::string chain = req.get_header_value("X-Forwarded-For");
    const size_t comma = chain.rfind(',');
    std::string last = comma == std::string::npos ? chain : chain.substr(comma + 1);
    while (!last.empty() && last.front() == ' ') last.erase(0, 1);
    if (!last.empty() && last.size() <= 64) return last;
  }
  return req.remote_addr;
}

void VelmoraServer::refuse(const httplib::Request& req, httplib::Response& res, const Refusal& r,
                           const std::string& key) {
  // Only rate limits carry a wait; other refusals leave it at zero or below and send no header.
  if (r.retryAfter > 0) res.set_header("Retry-After", std::to_string(r.retryAfter));
  ReplyJson(res, r.status, {{"error", r.code}, {"message", r.message}});
  // One line, never the body: it may hold a recording or whatever an attacker sent.
  std::string line = "refused " + std::to_string(r.status) + " " + r.code + " " + ForLog(req.method, 10) + " " +
                     ForLog(req.path) + " from " + ForLog(clientAddress(req), 64);
  // The first 16 characters are enough to tell keys apart in the log.
  if (!key.empty()) line += " key " + key.substr(0, 16);
  log(line);
}

// Checks run from cheap to costly, and the first that fails decides the refusal. A null limiter
// means no extra limit of that kind. With needPlayer false, a key without a player passes and
// Caller::player is empty, so the handler must check it.
std::variant<VelmoraServer::Caller, VelmoraServer::Refusal> VelmoraServer::authenticate(const httplib::Request& req,
                                                                                        bool needPlayer,
                                                                                        RateLimiter* perKey,
                                                                                        RateLimiter* perAddress) {
  const std::string key = req.get_header_value("X-Velmora-Key");
  const std::string time = req.get_header_value("X-Velmora-Time");
  const std::string nonce = req.get_header_value("X-Velmora-Nonce");
  const std::string signature = req.get_header_value("X-Velmora-Signature");
  if (!wire::IsLowerHex(key, 64) || !wire::IsLowerHex(nonce, 32) || !wire::IsLowerHex(signature, 128))
    return Refusal{401, "bad-signature", "the request is not signed as the API asks"};
  const std::optional<int64_t> sentAt = ParseDecimal(time);
  if (!sentAt) return Refusal{401, "bad-signature", "X-Velmora-Time is not a decimal time"};
  const int64_t now = clock_.nowSeconds();
  // With a window of 300 s, times from now - 300 to now + 300 pass. A request stamped 300 s ahead
  // stays acceptable for 600 s, so its nonce is kept for 660 s below; a shorter time would let it
  // be sent twice.
  if (*sentAt > now + settings_.timeWindowSeconds || *sentAt < now - settings_.timeWindowSeconds)
    return Refusal{401, "stale-time", "the request's time is too far from the server's clock"};
  // Covers method, target, time, nonce and body, so changing any of them breaks the signature. The
  // time goes in as the text received, not as the parsed number.
  const std::string text = wire::SigningText(req.method, req.target, time, nonce, req.body);
  if (!VerifySignature(key, signature, text))
    return Refusal{401, "bad-signature", "the signature does not match the request"};
  // Taken only after the signature holds, so nobody can use up a player's allowance just by naming
  // the key.
  if (const int64_t wait = keyLimiter_.take(key); wait > 0)
    return Refusal{429, "rate-limited", "too many requests from this player", wait};
  if (const int64_t wait = perKey ? perKey->take(key) : 0; wait > 0)
    return Refusal{429, "rate-limited", "too many of these requests from this player", wait};
  if (const int64_t wait = perAddress ? perAddress->take(clientAddress(req)) : 0; wait > 0)
    return Refusal{429, "rate-limited", "too many of these requests from this address", wait};
  Caller caller{key, storage_.playerByKey(key)};
  if (needPlayer && !caller.player) return Refusal{401, "unknown-player", "no player has this key"};
  // Last, so a refused request leaves no trace; the window's both sides are kept.
  if (!storage_.rememberNonce(key, nonce, now, 2 * settings_.timeWindowSeconds + 60))
    return Refusal{401, "reused-nonce", "this request was sent before"};
  return caller;
}

// An empty result means that the refusal is already written and logged, so the handler must return
// without touching the response.
std::optional<VelmoraServer::Caller> VelmoraServer::signedCaller(const httplib::Request& req, httplib::Response& res,
                                                                 bool needPlayer, RateLimiter* perKey,
                                                                 RateLimiter* perAddress) {
  auto result = authenticate(req, needPlayer, perKey, perAddress);
  if (auto* refusal = std::get_if<Refusal>(&result)) {
    refuse(req, res, *refusal, req.get_header_value("X-Velmora-Key"));
    return std::nullopt;
  }
  return std::get<Caller>(std::move(result));
}

void VelmoraServer::health(const httplib::Request&, httplib::Response& res) {
  ReplyJson(res, 200, {{"ok", true}, {"version", kVersion}});
}

void VelmoraServer::page(const httplib::Request& req, httplib::Response& res) {
  // Unknown GET paths under /v1/ also land in the catch-all route; they get the API's JSON error
  // instead of an HTML page, as does every path when no renderer is set.
  if (req.path.rfind("/v1/", 0) == 0 || !settings_.pages) {
    ReplyJson(res, 404, {{"error", "not-found"}, {"message", "no such resource"}});
    return;
  }
  // Only the path is passed on, so a page cannot depend on the query string.
  const PageAnswer answer = settings_.pages(req.path);
  for (const auto& [name, value] : answer.headers) res.set_header(name, value);
  res.status = answer.status;
  res.set_content(answer.body, answer.contentType);
}

}  // namespace velmora::server
