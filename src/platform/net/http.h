#pragma once
// HTTP requests without blocking the frame loop: GET, and requests with a method, headers and
// a body (HttpRequest::send).
//
//   Routine CheckVersion(std::string url) {
//     HttpRequest request = HttpRequest::get(url);
//     co_await request.wait();
//     if (request.failed()) Log::line(request.error());
//     else use(request.body());
//   }
//
// Transfers run on libcurl's multi interface, driven once per frame (step 1) by HttpClient, an
// engine system created on first use; no thread is involved and nothing blocks a frame.
// The request owns its transfer: destroying it (for example when the routine that holds it as
// a local is stopped) cancels the transfer and closes its connection.
// Only http and https addresses are fetched, redirects included; anything else fails inside
// get() without touching the network.
//
//   HttpRequest post = HttpRequest::send({.method = "POST", .url = url,
//                                         .headers = {{"Content-Type", "application/json"}},
//                                         .body = json.dump()});

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/routine.h"

namespace platform {

struct HttpOptions {
  double connectTimeoutSeconds = 5.0;  // to establish the connection (DNS and TLS included)
  double timeoutSeconds = 10.0;        // for the whole transfer
  size_t maxBodyBytes = 64 * 1024;     // a longer body fails the request
  int maxRedirects = 5;                // 0: do not follow redirects
};

// A request other than a plain GET. Header names and values with a line break in them are
// refused (the request fails as InvalidUrl), so no caller can smuggle a header in.
struct HttpSend {
  std::string method = "GET";  // GET, POST, PUT, DELETE
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;  // sent as is (none for an empty GET)
};

enum class HttpResult {
  InProgress,
  Success,          // a status below 400 and the whole body
  InvalidUrl,       // malformed, or a scheme other than http/https: failed at once
  ConnectionError,  // DNS, refused, reset, TLS, redirect to a refused scheme, ...
  Timeout,          // connect or total timeout
  HttpError,        // the server answered with a status >= 400 (the body is kept)
  BodyTooLarge,     // the body exceeded HttpOptions::maxBodyBytes (the body is dropped)
  Released,         // cancelled before it completed (its client shut down)
};

const char* toString(HttpResult result);

// A query value with everything but the unreserved characters percent-encoded, so that a
// configured name with spaces or '&' stays one value of one link.
std::string percentEncode(std::string_view value);

namespace detail {
struct HttpTransfer;
bool httpTransferDone(const HttpTransfer& transfer);
}  // namespace detail

class HttpClient;

// Awaitable of HttpRequest::wait(): resumes the routine in the first frame in which the
// request is complete; does not suspend at all when it is complete already.
class HttpWait {
 public:
  explicit HttpWait(std::shared_ptr<const detail::HttpTransfer> transfer) : transfer_(std::move(transfer)) {}
  bool await_ready() const noexcept { return !transfer_ || detail::httpTransferDone(*transfer_); }
  void await_suspend(Routine::Handle h) { detail::suspendRoutine(h, {WaitKind::Condition, 0, &HttpWait::check, this}); }
  void await_resume() const noexcept {}

 private:
  static bool check(void* self) { return static_cast<HttpWait*>(self)->await_ready(); }
  std::shared_ptr<const detail::HttpTransfer> transfer_;  // keeps it readable if the request goes first
};

// One GET. Move-only; an empty (moved-from or default) request reads as failed.
class HttpRequest {
 public:
  // Starts a GET through the running engine's HttpClient.
  static HttpRequest get(std::string url, const HttpOptions& options = {});
  // Starts any request through the running engine's HttpClient.
  static HttpRequest send(HttpSend request, const HttpOptions& options = {});

  HttpRequest() = default;
  HttpRequest(HttpRequest&&) noexcept = default;
  HttpRequest& operator=(HttpRequest&& other) noexcept;
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;
  ~HttpRequest();

  HttpWait wait() const { return HttpWait(transfer_); }

  bool done() const;    // completed, one way or the other
  bool failed() const;  // done and not Success
  HttpResult result() const;
  // The reason of a failure, e.g. "HTTP/1.1 404 Not Found" or curl's description of a
  // connection error; empty on success.
  const std::string& error() const;
  long status() const;              // the final HTTP status; 0 when no answer came
  const std::string& body() const;  // raw bytes, unchanged (no decoding, no trimming)
  const std::string& url() const;
  // A header of the final answer by name (any case), e.g. "Retry-After"; empty when absent.
  std::string header(std::string_view name) const;

  // Cancels a transfer still in progress (the result becomes Released). Destruction does this.
  void release();

 private:
  friend class HttpClient;
  explicit HttpRequest(std::shared_ptr<detail::HttpTransfer> transfer) : transfer_(std::move(transfer)) {}
  std::shared_ptr<detail::HttpTransfer> transfer_;
};

// The transfers of one engine. Main thread only.
class HttpClient final : public EngineSystem {
 public:
  static HttpClient& of(Engine& engine);

  HttpClient();
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  HttpRequest get(std::string url, const HttpOptions& options = {});
  HttpRequest send(HttpSend request, const HttpOptions& options = {});

  // Waits up to `milliseconds` for network activity of the transfers in progress (returns at
  // once when something arrives). For tools and tests that want answers without spinning;
  // the frame loop never calls it.
  void waitForActivity(int milliseconds);

  // Moves every transfer on and completes the finished ones. The frame loop calls it.
  void poll();
  size_t activeCount() const { return active_.size(); }  // transfers in progress

  void beginFrame(Engine&) override { poll(); }

 private:
  friend class HttpRequest;
  void start(detail::HttpTransfer& transfer);
  void finish(detail::HttpTransfer& transfer, int curlCode);
  void detach(detail::HttpTransfer& transfer);

  void* multi_ = nullptr;  // CURLM*
  std::vector<detail::HttpTransfer*> active_;
  std::string noProxy_;
};

}  // namespace platform
