#pragma once
// A stand-in for the game's server on 127.0.0.1: the /v1/ endpoints the client uses, each
// signed request checked with libsodium against the test's clock. Runs its own threads
// (cpp-httplib); every reading takes its lock.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace velmora::test {

class FakeGameServer {
 public:
  struct Submission {
    int64_t playerId = 0;
    std::string board;
    int64_t scoreTenths = 0;
    std::optional<std::string> ticket;
    std::string recording;  // the decoded bytes
  };
  struct Answer {  // a scripted answer to the next submissions
    int status = 0;
    std::string code;
    std::string retryAfter;
  };
  struct Entry {  // another player on a board
    int64_t playerId = 0;
    std::string name;
    int64_t scoreTenths = 0;
    bool offline = false;
  };

  // clock: the Unix seconds the server checks request times against. port 0: any free one.
  explicit FakeGameServer(const std::atomic<int64_t>* clock, int port = 0);
  ~FakeGameServer();
  FakeGameServer(const FakeGameServer&) = delete;
  FakeGameServer& operator=(const FakeGameServer&) = delete;

  bool listening() const { return port_ > 0; }
  int port() const { return port_; }
  std::string url() const;

  // The next submissions get these answers, in order (nothing is stored for them).
  void scriptScores(std::vector<Answer> answers);
  void addEntry(const std::string& board, Entry entry);

  // "POST /v1/scores 202", one line per request, in order.
  std::vector<std::string> requests() const;
  int count(const std::string& line) const;
  std::vector<Submission> submissions() const;
  std::vector<std::string> refusals() const;  // of signed requests: "bad-signature", "stale-time", "reused-nonce"
  std::map<std::string, std::string> players() const;  // key hex -> name
  std::vector<std::string> tickets() const;

 private:
  struct State;
  const std::atomic<int64_t>* clock_;
  std::unique_ptr<httplib::Server> server_;
  std::shared_ptr<State> state_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace velmora::test
