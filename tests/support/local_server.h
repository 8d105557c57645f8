#pragma once
// A scripted HTTP server on 127.0.0.1 (ephemeral port) in one thread, for the client's tests.
// It serves one connection per reply, in order, then stops. Every wait is bounded, so a client
// that never comes cannot hang the test: the thread gives up after `deadlineSeconds`.

#include <atomic>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace velmora::test {

class LocalServer {
 public:
  struct Reply {
    std::string bytes;    // sent as is after the request head arrived, then the server closes
    bool silent = false;  // send nothing; keep the connection until the client hangs up
    // Misbehaving: send `bytes` in pieces of dripBytes with dripSeconds between them (0: all
    // at once), and end with a reset (RST) instead of an orderly close.
    size_t dripBytes = 0;
    double dripSeconds = 0;
    bool reset = false;
  };

  explicit LocalServer(std::vector<Reply> replies, double deadlineSeconds = 10.0);
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  int port() const { return port_; }
  std::string url(std::string_view path) const;
  int accepted() const { return accepted_.load(); }

  // Waits for the script to end (bounded by the deadline). The readings below need it.
  void join();
  const std::vector<std::string>& requestLines() const { return requestLines_; }  // "GET /v HTTP/1.1"
  int hangUps() const { return hangUps_; }  // silent connections that the client closed

 private:
  void run();

  std::vector<Reply> replies_;
  double deadlineSeconds_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<int> accepted_{0};
  std::atomic<bool> stop_{false};
  std::vector<std::string> requestLines_;
  int hangUps_ = 0;
  std::thread thread_;
};

// A port on 127.0.0.1 that nothing listens on (connections are refused).
int closedPort();

// A plain HTTP/1.1 answer with Content-Length and "Connection: close".
std::string httpReply(std::string_view statusLine, std::string_view body, std::string_view extraHeaders = "");

}  // namespace velmora::test
