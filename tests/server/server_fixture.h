#pragma once
// A real velmora-server on 127.0.0.1 (a free port) over a SQLite file in a fresh folder, with a
// clock the test moves by hand and the stand-in verifier; runs are verified when the test says
// (verify()), so nothing waits on a thread. Players sign their requests as the game would.

#include <httplib.h>

#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "server/clock.h"
#include "server/storage.h"
#include "server/velmora_server.h"
#include "support/test_engine.h"

namespace velmora::test {

// 2027-01-06 12:00:00 UTC, a Wednesday.
constexpr int64_t kNoonMs = 1'799'236'800'000;

struct Answer {
  int status = 0;
  nlohmann::json body;
  std::string raw;
  std::string retryAfter;
};

// The stand-in verifier's recording text of a run.
std::string StandInRun(int64_t scoreTenths, const std::string& difficulty = "normal", double seconds = 30,
                       const std::string& extra = "");

class TestPlayer {
 public:
  TestPlayer();
  const std::string& key() const { return publicHex_; }
  // The four signature headers for a request; `time` in UNIX seconds, a fresh nonce unless given.
  httplib::Headers sign(const std::string& method, const std::string& target, const std::string& body,
                        int64_t time, std::string nonce = "") const;

 private:
  std::array<unsigned char, 32> public_{};
  std::array<unsigned char, 64> secret_{};
  std::string publicHex_;
};

class ServerFixture {
 public:
  explicit ServerFixture(server::ServerSettings settings = {}, std::unique_ptr<server::Clock> clock = nullptr);
  ~ServerFixture();

  server::ManualClock* manualClock() { return manual_; }
  server::Storage& storage() { return *storage_; }
  server::VelmoraServer& server() { return *server_; }
  int port() const { return port_; }
  int64_t nowSeconds() { return clock_->nowSeconds(); }

  Answer get(const std::string& target);
  // A signed request at the clock's time (or `time`), with the player's headers.
  Answer send(const TestPlayer& player, const std::string& method, const std::string& target, const std::string& body,
              std::optional<int64_t> time = std::nullopt);
  Answer sendWithHeaders(const std::string& method, const std::string& target, const std::string& body,
                         const httplib::Headers& headers);

  // Registers a player; its id.
  int64_t join(const TestPlayer& player, const std::string& name);
  std::string ticket(const TestPlayer& player, const std::string& board = "normal");
  // Submits a stand-in run; the run's id (or -1 when refused).
  int64_t submit(const TestPlayer& player, const std::string& board, int64_t scoreTenths, const std::string& recording,
                 const std::optional<std::string>& ticket = std::nullopt);
  int verify() { return server_->runPendingJobs(); }
  nlohmann::json run(int64_t id) { return get("/v1/scores/" + std::to_string(id)).body; }

  std::vector<std::string> logLines();
  int64_t rowCount(const std::string& table);

 private:
  TempDir dir_;
  std::string url_;  // the PostgreSQL database, when the fixture uses one
  std::unique_ptr<server::Clock> clock_;
  server::ManualClock* manual_ = nullptr;
  std::unique_ptr<server::Storage> storage_;
  std::unique_ptr<server::VelmoraServer> server_;
  int port_ = -1;
  std::mutex logMutex_;
  std::vector<std::string> log_;
};

std::string Base64(const std::string& bytes);

// The database the next fixtures use: "sqlite" (the default) or "postgresql" (the program's
// throwaway cluster).
void UseDatabase(const std::string& kind);

}  // namespace velmora::test
