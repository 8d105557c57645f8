#pragma once
// How one velmora-server process runs: where it listens, what it lets through, how it verifies.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/verifier.h"

namespace velmora::server {

// An answer of the web pages: their own status (404 and 503 pages too), type and headers.
struct PageAnswer {
  int status = 200;
  std::string contentType = "text/html; charset=utf-8";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

// The HTML pages served beside the API: every GET outside /v1/ (/, /boards/..., /players/{id})
// goes to the board page library, which renders it from the storage.
using PageRenderer = std::function<PageAnswer(const std::string& path)>;

struct ServerSettings {
  std::string host = "127.0.0.1";
  int port = 8080;  // 0: any free port (tests)
  int threads = 16;  // connections served at once; a slow client holds one
  int readTimeoutSeconds = 10;
  bool timeCheck = true;  // false only for tests: the replay is never skipped
  int workers = 1;        // verification threads; 0: only runPendingJobs() verifies (tests)
  VerifierSettings verifier;
  size_t bodyCap = 512 * 1024;
  size_t recordingCap = 256 * 1024;
  int64_t timeWindowSeconds = 300;  // a signed request's time may be this far from ours
  // Requests per minute (and at once) by signing key, and by address for every request.
  double keyPerMinute = 120, keyBurst = 30;
  double addressPerMinute = 1200, addressBurst = 200;
  // Each submission costs a replay, and each key a row: tighter limits for those two.
  double submitPerMinute = 20, submitBurst = 20;        // by key
  double registerPerMinute = 1, registerBurst = 10;     // by address
  // Behind a proxy every request comes from its address: take the client's from the last
  // X-Forwarded-For entry instead. Only with a proxy that sets it.
  bool trustForwardedFor = false;
  PageRenderer pages;
  // One line per refusal and per rejected run; stderr when empty.
  std::function<void(const std::string&)> log;
};

}  // namespace velmora::server
