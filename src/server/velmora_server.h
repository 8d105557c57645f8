#pragma once
// The online service: the /v1/ API over HTTP/1.1 and the verification workers.
//
//   VelmoraServer server(settings, storage, clock);
//   int port = server.start();     // listens (port 0: a free one) and serves on its own thread
//   ...
//   server.stop();
//
// Sections of the implementation: velmora_server.cpp (routes, errors, limits, the signed
// requests), velmora_server_players.cpp, velmora_server_scores.cpp, velmora_server_boards.cpp,
// verification_worker.cpp.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "server/clock.h"
#include "server/rate_limiter.h"
#include "server/server_settings.h"
#include "server/storage.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace velmora::server {

class VelmoraServer {
 public:
  VelmoraServer(ServerSettings settings, Storage& storage, Clock& clock);
  ~VelmoraServer();
  VelmoraServer(const VelmoraServer&) = delete;
  VelmoraServer& operator=(const VelmoraServer&) = delete;

  // Binds and starts serving on a thread of its own; the port, or -1 when it cannot bind.
  int start();
  // Serves on the calling thread until stop() (the program's main).
  bool run();
  void stop();

  // Verifies every queued run on the calling thread; how many it settled.
  int runPendingJobs();

  static constexpr const char* kVersion = VELMORA_SERVER_VERSION;

 private:
  struct Refusal {
    int status;
    std::string code;
    std::string message;
    int64_t retryAfter = 0;
  };
  struct Caller {
    std::string key;
    std::optional<PlayerRow> player;
  };
  using Route = void (VelmoraServer::*)(const httplib::Request&, httplib::Response&);

  void installRoutes();
  std::string clientAddress(const httplib::Request& req) const;
  void refuse(const httplib::Request& req, httplib::Response& res, const Refusal& refusal, const std::string& key = "");
  void log(const std::string& line);
  // Checks a signed request; the caller, or why it is refused (nothing is stored then).
  // `perKey` and `perAddress` are the endpoint's own limits beside the general ones.
  std::variant<Caller, Refusal> authenticate(const httplib::Request& req, bool needPlayer, RateLimiter* perKey,
                                             RateLimiter* perAddress);
  // authenticate() that answers the refusal itself; nothing when it did.
  std::optional<Caller> signedCaller(const httplib::Request& req, httplib::Response& res, bool needPlayer,
                                     RateLimiter* perKey = nullptr, RateLimiter* perAddress = nullptr);

  void health(const httplib::Request& req, httplib::Response& res);
  void registerPlayer(const httplib::Request& req, httplib::Response& res);
  void rename(const httplib::Request& req, httplib::Response& res);
  void me(const httplib::Request& req, httplib::Response& res);
  void ticket(const httplib::Request& req, httplib::Response& res);
  void submit(const httplib::Request& req, httplib::Response& res);
  void score(const httplib::Request& req, httplib::Response& res);
  void board(const httplib::Request& req, httplib::Response& res);
  void unlockAchievement(const httplib::Request& req, httplib::Response& res);
  void recording(const httplib::Request& req, httplib::Response& res);
  void page(const httplib::Request& req, httplib::Response& res);

  void processJob(const Job& job);
  void workerLoop();

  ServerSettings settings_;
  Storage& storage_;
  Clock& clock_;
  RateLimiter keyLimiter_;
  RateLimiter addressLimiter_;
  RateLimiter submitLimiter_;
  RateLimiter registerLimiter_;
  std::unique_ptr<httplib::Server> http_;
  std::thread listener_;
  // Set from just before a listen starts until it has returned: the HTTP server's stop() does
  // nothing before its listen is running, so stop() waits for that first.
  std::atomic<bool> listenPending_{false};
  std::vector<std::thread> workers_;
  std::mutex workMutex_;
  std::condition_variable workArrived_;
  bool stopping_ = false;
  std::mutex logMutex_;
};

}  // namespace velmora::server
