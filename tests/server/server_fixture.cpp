/*
 * Starts a server on a loopback port inside the test process and drives it through HTTP, so tests
 * exercise real requests and real storage. The constructor settles the clock, settings, log
 * callback and database first, because the server is built from all of them. Requests from join,
 * ticket and submit go through send, which signs them, and then sendWithHeaders, which turns the
 * reply into an Answer. The collected log lines are guarded by a mutex, and the database kind is a
 * process-wide choice read when a fixture is built.
 */
#include "server/server_fixture.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include "server/crypto.h"
#include "server/postgres_cluster.h"
#include "server/postgres_connection.h"
#include "server/sqlite_connection.h"
#include "server/storage_factory.h"
#include "wire/encoding.h"
#include "wire/signing.h"

namespace velmora::test {

namespace {
std::string gDatabase = "sqlite";
}

void UseDatabase(const std::string& kind) { gDatabase = kind; }

// std::to_string writes a double with six decimals, so a score of 572 with the defaults gives
// "score 572", "difficulty normal" and "seconds 30.000000", one to a line.
std::string StandInRun(int64_t scoreTenths, const std::string& difficulty, double seconds, const std::string& extra) {
  return "score " + std::to_string(scoreTenths) + "\ndifficulty " + difficulty + "\nseconds " + std::to_string(seconds) +
         "\n" + extra;
}

std::string Base64(const std::string& bytes) {
  return wire::EncodeBase64(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TestPlayer::TestPlayer() {
  server::CryptoInit();
  crypto_sign_keypair(public_.data(), secret_.data());
  publicHex_ = wire::ToHex(public_.data(), public_.size());
}

httplib::Headers TestPlayer::sign(const std::string& method, const std::string& target, const std::string& body,
                                  int64_t time, std::string nonce) const {
  if (nonce.empty()) nonce = wire::RandomHex(16);
  // The signature covers the method, target, time, nonce and a hash of the body, so a change to
  // one of them after signing makes it invalid. The time and nonce must be the same values the
  // headers carry.
  const std::string text = "velmora-v1\n" + method + "\n" + target + "\n" + std::to_string(time) + "\n" + nonce + "\n" +
                           wire::Sha256Hex(body);
  unsigned char signature[crypto_sign_BYTES];
  // A detached signature has a fixed size, crypto_sign_BYTES, so the length output can be null.
  crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                       secret_.data());
  return {{"X-Velmora-Key", publicHex_},
          {"X-Velmora-Time", std::to_string(time)},
          {"X-Velmora-Nonce", nonce},
          {"X-Velmora-Signature", wire::ToHex(signature, sizeof signature)}};
}

ServerFixture::ServerFixture(server::ServerSettings settings, std::unique_ptr<server::Clock> clock) {
  if (clock) {
    clock_ = std::move(clock);
  } else {
    auto manual = std::make_unique<server::ManualClock>(kNoonMs);
    // clock_ owns the clock and manual_ only points into it. It stays null when the test passes a
    // clock of its own.
    manual_ = manual.get();
    clock_ = std::move(manual);
  }
  // The tests register and submit far more than a player would; those that test these limits
  // set their own.
  const velmora::server::ServerSettings defaults;
  // Only a value equal to the default is raised, so a test of the limit must choose a different
  // number.
  if (settings.registerBurst == defaults.registerBurst) settings.registerBurst = 1e6;
  if (settings.submitBurst == defaults.submitBurst) settings.submitBurst = 1e6;
  settings.host = "127.0.0.1";
  settings.port = 0;
  settings.workers = 0;
  settings.threads = std::max(settings.threads, 4);
  if (settings.verifier.gameBinary.empty()) settings.verifier.gameBinary = VELMORA_STAND_IN_VERIFIER;
  settings.verifier.scratchRoot = dir_.path() / "scratch";
#if defined(__SANITIZE_ADDRESS__)
  settings.verifier.memoryMb = 0;  // the sanitizer reserves terabytes of address space
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  // Clang reports the sanitizer through __has_feature. The test is nested because a compiler
  // without that macro could not parse the call in the outer condition.
  settings.verifier.memoryMb = 0;
#endif
#endif
  settings.log = [this](const std::string& line) {
    std::lock_guard lock(logMutex_);
    log_.push_back(line);
  };
  if (gDatabase == "postgresql") {
    std::string whyNot;
    PostgresCluster* cluster = PostgresCluster::shared(whyNot);
    if (!cluster) throw std::runtime_error(whyNot);
    url_ = cluster->freshDatabase();
  }
  storage_ = server::OpenStorage(url_, dir_.path(), 4);
  server_ = std::make_unique<server::VelmoraServer>(settings, *storage_, *clock_);
  port_ = server_->start();
  if (port_ <= 0) ADD_FAILURE() << "the server did not start";
}

// Stops the server while every member still exists: log_ and logMutex_ are declared after server_,
// so they are destroyed before it, and the log callback uses both.
ServerFixture::~ServerFixture() { server_->stop(); }

Answer ServerFixture::sendWithHeaders(const std::string& method, const std::string& target, const std::string& body,
                                      const httplib::Headers& headers) {
  httplib::Client client("127.0.0.1", port_);
  client.set_read_timeout(30, 0);
  // Methods other than GET and PUT go out as POST. GET sends no body, so a signed GET needs an
  // empty one for its signature to match.
  httplib::Result result = method == "GET"    ? client.Get(target, headers)
                           : method == "PUT"  ? client.Put(target, headers, body, "application/json")
                                              : client.Post(target, headers, body, "application/json");
  Answer a;
  // Without a reply the test is marked failed and the caller gets status 0 with a null body.
  if (!result) {
    ADD_FAILURE() << method << " " << target << ": no answer (" << httplib::to_string(result.error()) << ")";
    return a;
  }
  a.status = result->status;
  a.raw = result->body;
  a.retryAfter = result->get_header_value("Retry-After");
  // With exceptions off, a reply that is not JSON becomes a discarded value instead of a throw;
  // raw still holds its text.
  a.body = nlohmann::json::parse(result->body, nullptr, false);
  return a;
}

Answer ServerFixture::get(const std::string& target) { return sendWithHeaders("GET", target, "", {}); }

Answer ServerFixture::send(const TestPlayer& player, const std::string& method, const std::string& target,
                           const std::string& body, std::optional<int64_t> time) {
  return sendWithHeaders(method, target, body, player.sign(method, target, body, time.value_or(nowSeconds())));
}

int64_t ServerFixture::join(const TestPlayer& player, const std::string& name) {
  const Answer a = send(player, "POST", "/v1/players", nlohmann::json{{"name", name}}.dump());
  EXPECT_EQ(a.status, 201) << a.raw;
  return a.body.value("id", int64_t{-1});
}

std::string ServerFixture::ticket(const TestPlayer& player, const std::string& board) {
  const Answer a = send(player, "POST", "/v1/tickets", nlohmann::json{{"board", board}}.dump());
  EXPECT_EQ(a.status, 201) << a.raw;
  return a.body.value("ticket", std::string());
}

int64_t ServerFixture::submit(const TestPlayer& player, const std::string& board, int64_t scoreTenths,
                              const std::string& recording, const std::optional<std::string>& ticket) {
  nlohmann::json body{{"board", board}, {"scoreTenths", scoreTenths}, {"recording", Base64(recording)}};
  // A run without a ticket sends an explicit JSON null, not a missing field.
  body["ticket"] = ticket ? nlohmann::json(*ticket) : nlohmann::json(nullptr);
  const Answer a = send(player, "POST", "/v1/scores", body.dump());
  // A refusal is not a test failure here, so tests can provoke one and check for -1.
  if (a.status != 202) return -1;
  EXPECT_EQ(a.body.value("state", ""), "pending");
  return a.body.value("id", int64_t{-1});
}

std::vector<std::string> ServerFixture::logLines() {
  std::lock_guard lock(logMutex_);
  return log_;
}

int64_t ServerFixture::rowCount(const std::string& table) {
  static const std::vector<std::string> tables{"players", "nonces", "tickets", "runs", "jobs", "bests", "achievements"};
  if (std::find(tables.begin(), tables.end(), table) == tables.end()) {
    ADD_FAILURE() << "no table " << table;
    return -1;
  }
  // The table's name is one of the list above, never outside text.
  const std::string sql = "SELECT COUNT(*) FROM " + table;
  // Counts over a connection of its own, not through storage_.
  if (!url_.empty()) return server::PostgresConnection(url_).query(sql, {}).at(0).integer(0);
  return server::SqliteConnection(dir_.path() / "velmora.db").query(sql, {}).at(0).integer(0);
}

}  // namespace velmora::test
