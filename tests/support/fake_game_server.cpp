#include "support/fake_game_server.h"

#include <httplib.h>
#include <sodium.h>

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

namespace velmora::test {

using nlohmann::json;

struct FakeGameServer::State {
  mutable std::mutex mutex;
  std::vector<std::string> requests;
  std::vector<std::string> refusals;
  std::vector<Submission> submissions;
  std::vector<Answer> scripted;
  std::map<std::string, std::pair<int64_t, std::string>> players;  // key -> id, name
  std::set<std::string> nonces;
  std::vector<std::string> tickets;
  std::map<std::string, std::vector<Entry>> others;
  int64_t nextId = 1;
};

namespace {

std::string hexOf(const unsigned char* p, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) s += {digits[p[i] >> 4], digits[p[i] & 15]};
  return s;
}

bool fromHex(const std::string& hex, unsigned char* out, size_t n) {
  if (hex.size() != 2 * n || hex.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
  size_t written = 0;
  return sodium_hex2bin(out, n, hex.data(), hex.size(), nullptr, &written, nullptr) == 0 && written == n;
}

void answer(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

void refuse(httplib::Response& res, int status, const std::string& code) {
  answer(res, status, {{"error", code}, {"message", code}});
}

}  // namespace

FakeGameServer::FakeGameServer(const std::atomic<int64_t>* clock, int port)
    : clock_(clock), server_(std::make_unique<httplib::Server>()), state_(std::make_shared<State>()) {
  if (sodium_init() < 0) return;
  std::shared_ptr<State> st = state_;
  const std::atomic<int64_t>* now = clock_;

  // The key of a good signature, or empty (and the refusal answered).
  auto verify = [st, now](const httplib::Request& req, httplib::Response& res, bool mustBeKnown) -> std::string {
    const std::string key = req.get_header_value("X-Velmora-Key");
    const std::string time = req.get_header_value("X-Velmora-Time");
    const std::string nonce = req.get_header_value("X-Velmora-Nonce");
    const std::string signature = req.get_header_value("X-Velmora-Signature");
    unsigned char pk[crypto_sign_PUBLICKEYBYTES], sig[crypto_sign_BYTES], nonceBytes[16];
    auto fail = [&](const std::string& code) {
      std::lock_guard lock(st->mutex);
      st->refusals.push_back(code);
      refuse(res, 401, code);
      return std::string();
    };
    if (!fromHex(key, pk, sizeof pk) || !fromHex(signature, sig, sizeof sig) || !fromHex(nonce, nonceBytes, 16))
      return fail("bad-signature");
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(req.body.data()), req.body.size());
    const std::string text = "velmora-v1\n" + req.method + "\n" + req.target + "\n" + time + "\n" + nonce + "\n" +
                             hexOf(digest, sizeof digest);
    if (crypto_sign_verify_detached(sig, reinterpret_cast<const unsigned char*>(text.data()), text.size(), pk) != 0)
      return fail("bad-signature");
    int64_t t = 0;
    try {
      t = std::stoll(time);
    } catch (...) {
      return fail("stale-time");
    }
    if (t > *now + 300 || t < *now - 300) return fail("stale-time");
    std::lock_guard lock(st->mutex);
    if (!st->nonces.insert(key + nonce).second) {
      st->refusals.push_back("reused-nonce");
      refuse(res, 401, "reused-nonce");
      return {};
    }
    if (mustBeKnown && !st->players.contains(key)) {
      refuse(res, 401, "unknown-player");
      return {};
    }
    return key;
  };

  // Written down before the answer leaves, so a client that has its answer finds it here.
  auto noted = [st](auto handler) {
    return [st, handler](const httplib::Request& req, httplib::Response& res) {
      handler(req, res);
      std::lock_guard lock(st->mutex);
      st->requests.push_back(req.method + " " + req.path + " " + std::to_string(res.status));
    };
  };

  server_->Post("/v1/players", noted([st, verify](const httplib::Request& req, httplib::Response& res) {
    const std::string key = verify(req, res, false);
    if (key.empty()) return;
    json body = json::parse(req.body, nullptr, false);
    const std::string name = body.is_object() && body.contains("name") && body["name"].is_string() ? body["name"].get<std::string>() : "";
    std::lock_guard lock(st->mutex);
    if (st->players.contains(key)) return refuse(res, 409, "key-taken");
    if (name.size() < 3 || name.size() > 20) return refuse(res, 400, "bad-name");
    const int64_t id = st->nextId++;
    st->players[key] = {id, name};
    answer(res, 201, {{"id", id}, {"name", name}});
  }));

  server_->Get("/v1/me", noted([st, verify](const httplib::Request& req, httplib::Response& res) {
    const std::string key = verify(req, res, true);
    if (key.empty()) return;
    std::lock_guard lock(st->mutex);
    const auto& [id, name] = st->players[key];
    answer(res, 200, {{"id", id}, {"name", name}, {"achievements", json::array()}});
  }));

  server_->Post("/v1/tickets", noted([st, verify, now](const httplib::Request& req, httplib::Response& res) {
    if (verify(req, res, true).empty()) return;
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof bytes);
    const std::string ticket = hexOf(bytes, sizeof bytes);
    std::lock_guard lock(st->mutex);
    st->tickets.push_back(ticket);
    answer(res, 201, {{"ticket", ticket}, {"issuedAt", now->load()}});
  }));

  server_->Post("/v1/scores", noted([st, verify](const httplib::Request& req, httplib::Response& res) {
    const std::string key = verify(req, res, true);
    if (key.empty()) return;
    std::lock_guard lock(st->mutex);
    if (!st->scripted.empty()) {
      const Answer a = st->scripted.front();
      st->scripted.erase(st->scripted.begin());
      refuse(res, a.status, a.code);
      if (!a.retryAfter.empty()) res.set_header("Retry-After", a.retryAfter);
      return;
    }
    json body = json::parse(req.body, nullptr, false);
    if (!body.is_object() || !body["board"].is_string() || !body["scoreTenths"].is_number_integer() ||
        !body["recording"].is_string() || !(body["ticket"].is_null() || body["ticket"].is_string()))
      return refuse(res, 400, "bad-body");
    Submission s;
    s.playerId = st->players[key].first;
    s.board = body["board"];
    s.scoreTenths = body["scoreTenths"];
    if (body["ticket"].is_string()) s.ticket = body["ticket"].get<std::string>();
    const std::string b64 = body["recording"];
    std::string bytes(b64.size(), '\0');
    size_t size = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), b64.data(), b64.size(), nullptr,
                          &size, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
      return refuse(res, 400, "bad-body");
    bytes.resize(size);
    s.recording = bytes;
    st->submissions.push_back(s);
    answer(res, 202, {{"id", static_cast<int64_t>(st->submissions.size())}, {"state", "pending"}});
  }));

  server_->Get(R"(/v1/boards/(\w+))", noted([st](const httplib::Request& req, httplib::Response& res) {
    const std::string board = req.matches[1];
    const int64_t me = req.has_param("player") ? std::stoll(req.get_param_value("player")) : 0;
    const size_t limit = req.has_param("limit") ? std::stoul(req.get_param_value("limit")) : 10;
    std::lock_guard lock(st->mutex);
    std::vector<Entry> all = st->others[board];
    for (const Submission& s : st->submissions) {
      if (s.board != board) continue;
      std::string name;
      for (const auto& [key, player] : st->players)
        if (player.first == s.playerId) name = player.second;
      auto it = std::find_if(all.begin(), all.end(), [&](const Entry& e) { return e.playerId == s.playerId; });
      if (it == all.end()) all.push_back({s.playerId, name, s.scoreTenths, !s.ticket});
      else it->scoreTenths = std::max(it->scoreTenths, s.scoreTenths);
    }
    std::stable_sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.scoreTenths > b.scoreTenths; });
    auto entry = [&](size_t i) {
      return json{{"rank", i + 1}, {"playerId", all[i].playerId}, {"name", all[i].name},
                  {"scoreTenths", all[i].scoreTenths}, {"runId", i + 1}, {"offline", all[i].offline}, {"at", 0}};
    };
    json entries = json::array(), around = json::array(), player = nullptr;
    for (size_t i = 0; i < all.size() && i < limit; ++i) entries.push_back(entry(i));
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].playerId == me) {
        player = {{"rank", i + 1}, {"scoreTenths", all[i].scoreTenths}};
        for (size_t j = i >= 5 ? i - 5 : 0; j < all.size() && j <= i + 5; ++j) around.push_back(entry(j));
      }
    answer(res, 200, {{"board", board}, {"period", "all"}, {"pilot", false}, {"entries", entries}, {"player", player},
                      {"around", around}});
  }));

  server_->Post("/v1/achievements", noted([verify](const httplib::Request& req, httplib::Response& res) {
    if (verify(req, res, true).empty()) return;
    json body = json::parse(req.body, nullptr, false);
    answer(res, 200, {{"id", body.value("id", "")}, {"unlocked", true}});
  }));

  if (port == 0) port_ = server_->bind_to_any_port("127.0.0.1");
  else port_ = server_->bind_to_port("127.0.0.1", port) ? port : -1;
  if (port_ > 0) {
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() does nothing to a listen that has not begun, so the destructor could wait forever.
    while (!server_->is_running()) std::this_thread::yield();
  }
}

FakeGameServer::~FakeGameServer() {
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string FakeGameServer::url() const { return "http://127.0.0.1:" + std::to_string(port_); }

void FakeGameServer::scriptScores(std::vector<Answer> answers) {
  std::lock_guard lock(state_->mutex);
  state_->scripted = std::move(answers);
}

void FakeGameServer::addEntry(const std::string& board, Entry entry) {
  std::lock_guard lock(state_->mutex);
  state_->others[board].push_back(std::move(entry));
}

std::vector<std::string> FakeGameServer::requests() const {
  std::lock_guard lock(state_->mutex);
  return state_->requests;
}

int FakeGameServer::count(const std::string& line) const {
  std::lock_guard lock(state_->mutex);
  return static_cast<int>(std::count(state_->requests.begin(), state_->requests.end(), line));
}

std::vector<FakeGameServer::Submission> FakeGameServer::submissions() const {
  std::lock_guard lock(state_->mutex);
  return state_->submissions;
}

std::vector<std::string> FakeGameServer::refusals() const {
  std::lock_guard lock(state_->mutex);
  return state_->refusals;
}

std::map<std::string, std::string> FakeGameServer::players() const {
  std::lock_guard lock(state_->mutex);
  std::map<std::string, std::string> out;
  for (const auto& [key, p] : state_->players) out[key] = p.second;
  return out;
}

std::vector<std::string> FakeGameServer::tickets() const {
  std::lock_guard lock(state_->mutex);
  return state_->tickets;
}

}  // namespace velmora::test
