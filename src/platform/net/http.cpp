#include "platform/net/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace platform {

namespace detail {

struct HttpTransfer {
  HttpTransfer() = default;
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;
  ~HttpTransfer() {
    if (requestHeaders) curl_slist_free_all(requestHeaders);
  }
  HttpClient* client = nullptr;  // null once complete or released
  CURL* easy = nullptr;
  std::string url;
  HttpOptions options;
  HttpResult result = HttpResult::InProgress;
  long status = 0;
  std::string error;
  std::string body;
  std::string statusLine;  // of the last response (the final one after redirects)
  std::string method = "GET";
  std::string requestBody;
  curl_slist* requestHeaders = nullptr;
  // Of the last response, names in lower case.
  std::vector<std::pair<std::string, std::string>> responseHeaders;
  bool overCap = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

bool httpTransferDone(const HttpTransfer& transfer) { return transfer.result != HttpResult::InProgress; }

}  // namespace detail

using detail::HttpTransfer;

namespace {

const std::string kEmpty;
const std::string kNoRequest = "no request";

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) Log::error("http: curl_global_init failed");
  });
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Empty when the address may be fetched; otherwise why not.
std::string checkUrl(const std::string& url) {
  if (url.empty()) return "empty URL";
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return "URL contains control characters";
  CURLU* parsed = curl_url();
  if (!parsed) return "out of memory parsing the URL";
  std::string problem;
  // No scheme guessing: "example.com/v.txt" is refused rather than fetched as http.
  CURLUcode rc = curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME);
  if (rc != CURLUE_OK) {
    problem = std::string("malformed URL (") + curl_url_strerror(rc) + ")";
  } else {
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || !scheme) {
      problem = "URL has no scheme";
    } else if (std::string s = lower(scheme); s != "http" && s != "https") {
      problem = "unsupported URL scheme \"" + s + "\" (only http and https are fetched)";
    } else if (curl_url_get(parsed, CURLUPART_HOST, &host, 0) != CURLUE_OK || !host || !*host) {
      problem = "URL has no host";
    }
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(parsed);
  return problem;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<HttpTransfer*>(user);
  size_t bytes = size * count;
  if (bytes > t->options.maxBodyBytes - std::min(t->body.size(), t->options.maxBodyBytes)) {
    t->overCap = true;
    return 0;  // anything but `bytes` aborts the transfer
  }
  t->body.append(data, bytes);
  return bytes;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<HttpTransfer*>(user);
  size_t bytes = size * count;
  std::string_view line(data, bytes);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.remove_suffix(1);
  if (line.starts_with("HTTP/")) {
    t->statusLine.assign(line);
    t->responseHeaders.clear();  // a new response (after a redirect or a 100 Continue)
  } else if (const size_t colon = line.find(':'); colon != std::string_view::npos && t->responseHeaders.size() < 64) {
    std::string value(line.substr(colon + 1));
    value.erase(0, value.find_first_not_of(" \t"));
    t->responseHeaders.emplace_back(lower(std::string(line.substr(0, colon))), std::move(value));
  }
  return bytes;
}

long toMilliseconds(double seconds, double fallback) {
  if (!(seconds > 0)) seconds = fallback;  // 0 would mean "no limit" to curl
  return std::max(1L, static_cast<long>(seconds * 1000.0));
}

std::string noProxyList() {
  // Loopback never goes through a proxy; keep whatever else the environment lists.
  std::string list = "localhost,127.0.0.1,::1";
  for (const char* name : {"no_proxy", "NO_PROXY"})
    if (const char* value = std::getenv(name); value && *value) return std::string(value) + "," + list;
  return list;
}

}  // namespace

const char* toString(HttpResult result) {
  switch (result) {
    case HttpResult::InProgress: return "InProgress";
    case HttpResult::Success: return "Success";
    case HttpResult::InvalidUrl: return "InvalidUrl";
    case HttpResult::ConnectionError: return "ConnectionError";
    case HttpResult::Timeout: return "Timeout";
    case HttpResult::HttpError: return "HttpError";
    case HttpResult::BodyTooLarge: return "BodyTooLarge";
    case HttpResult::Released: return "Released";
  }
  return "?";
}

// --- HttpRequest -----------------------------------------------------------------------------

HttpRequest HttpRequest::get(std::string url, const HttpOptions& options) {
  if (Engine* engine = Engine::current()) return HttpClient::of(*engine).get(std::move(url), options);
  auto transfer = std::make_shared<HttpTransfer>();
  transfer->url = std::move(url);
  transfer->result = HttpResult::ConnectionError;
  transfer->error = "no engine is running to carry the request";
  return HttpRequest(std::move(transfer));
}

HttpRequest HttpRequest::send(HttpSend request, const HttpOptions& options) {
  if (Engine* engine = Engine::current()) return HttpClient::of(*engine).send(std::move(request), options);
  auto transfer = std::make_shared<HttpTransfer>();
  transfer->url = std::move(request.url);
  transfer->result = HttpResult::ConnectionError;
  transfer->error = "no engine is running to carry the request";
  return HttpRequest(std::move(transfer));
}

std::string HttpRequest::header(std::string_view name) const {
  if (!transfer_) return {};
  const std::string wanted = lower(std::string(name));
  for (const auto& [key, value] : transfer_->responseHeaders)
    if (key == wanted) return value;
  return {};
}

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
  if (this != &other) {
    release();
    transfer_ = std::move(other.transfer_);
  }
  return *this;
}

HttpRequest::~HttpRequest() { release(); }

void HttpRequest::release() {
  if (transfer_ && transfer_->client) transfer_->client->detach(*transfer_);
}

bool HttpRequest::done() const { return result() != HttpResult::InProgress; }
bool HttpRequest::failed() const { return done() && result() != HttpResult::Success; }
HttpResult HttpRequest::result() const { return transfer_ ? transfer_->result : HttpResult::Released; }
const std::string& HttpRequest::error() const { return transfer_ ? transfer_->error : kNoRequest; }
long HttpRequest::status() const { return transfer_ ? transfer_->status : 0; }
const std::string& HttpRequest::body() const { return transfer_ ? transfer_->body : kEmpty; }
const std::string& HttpRequest::url() const { return transfer_ ? transfer_->url : kEmpty; }

// --- HttpClient ------------------------------------------------------------------------------

HttpClient& HttpClient::of(Engine& engine) {
  if (auto* s = engine.system<HttpClient>()) return *s;
  return *engine.addSystem(std::make_unique<HttpClient>());
}

HttpClient::HttpClient() : noProxy_(noProxyList()) {
  initCurlOnce();
  multi_ = curl_multi_init();
  if (!multi_) Log::error("http: curl_multi_init failed; every request will fail");
}

HttpClient::~HttpClient() {
  while (!active_.empty()) {
    HttpTransfer& t = *active_.back();
    detach(t);
    t.error = "the HTTP client shut down before the request completed";
  }
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpRequest HttpClient::get(std::string url, const HttpOptions& options) {
  auto transfer = std::make_shared<HttpTransfer>();
  transfer->url = std::move(url);
  transfer->options = options;
  if (std::string problem = checkUrl(transfer->url); !problem.empty()) {
    transfer->result = HttpResult::InvalidUrl;
    transfer->error = std::move(problem);
    return HttpRequest(std::move(transfer));
  }
  start(*transfer);
  return HttpRequest(std::move(transfer));
}

HttpRequest HttpClient::send(HttpSend request, const HttpOptions& options) {
  auto transfer = std::make_shared<HttpTransfer>();
  transfer->url = std::move(request.url);
  transfer->options = options;
  std::string problem = checkUrl(transfer->url);
  static constexpr std::string_view kMethods[] = {"GET", "POST", "PUT", "DELETE"};
  if (problem.empty() && std::find(std::begin(kMethods), std::end(kMethods), request.method) == std::end(kMethods))
    problem = "unsupported HTTP method";
  for (const auto& [name, value] : request.headers) {
    const bool bad = name.empty() || name.find_first_of(":\r\n") != std::string::npos ||
                     value.find_first_of("\r\n") != std::string::npos;
    if (bad && problem.empty()) problem = "malformed request header";
    if (problem.empty()) {
      curl_slist* grown = curl_slist_append(transfer->requestHeaders, (name + ": " + value).c_str());
      if (!grown) problem = "out of memory building the request headers";
      else transfer->requestHeaders = grown;
    }
  }
  if (!problem.empty()) {
    transfer->result = HttpResult::InvalidUrl;
    transfer->error = std::move(problem);
    return HttpRequest(std::move(transfer));
  }
  // No "Expect: 100-continue" round trip before a body.
  if (curl_slist* grown = curl_slist_append(transfer->requestHeaders, "Expect:")) transfer->requestHeaders = grown;
  transfer->method = std::move(request.method);
  transfer->requestBody = std::move(request.body);
  start(*transfer);
  return HttpRequest(std::move(transfer));
}

void HttpClient::waitForActivity(int milliseconds) {
  if (!multi_ || active_.empty()) return;
  curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, std::max(0, milliseconds), nullptr);
}

void HttpClient::start(HttpTransfer& t) {
  CURL* easy = multi_ ? curl_easy_init() : nullptr;
  if (!easy) {
    t.result = HttpResult::ConnectionError;
    t.error = "could not create an HTTP transfer";
    return;
  }
  const HttpOptions defaults;
  curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
  if (t.method == "GET" && t.requestBody.empty()) {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else {
    // The body is the transfer's own string, alive until the transfer ends.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.requestBody.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.requestBody.size()));
    if (t.method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, t.method.c_str());
  }
  if (t.requestHeaders) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.requestHeaders);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, t.options.maxRedirects > 0 ? 1L : 0L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, t.options.maxRedirects)));
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, toMilliseconds(t.options.connectTimeoutSeconds, defaults.connectTimeoutSeconds));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, toMilliseconds(t.options.timeoutSeconds, defaults.timeoutSeconds));
  // A declared length over the cap fails before any of the body arrives.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.options.maxBodyBytes));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &onHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
  // One short request per scene load: no idle connections left behind.
  curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(easy, CURLOPT_NOPROXY, noProxy_.c_str());
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "velmora/" VELMORA_VERSION);

  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    t.result = HttpResult::ConnectionError;
    t.error = "could not start the HTTP transfer";
    return;
  }
  t.easy = easy;
  t.client = this;
  active_.push_back(&t);
  // Start connecting now rather than at the next frame.
  int running = 0;
  curl_multi_perform(static_cast<CURLM*>(multi_), &running);
}

void HttpClient::poll() {
  if (!multi_ || active_.empty()) return;
  auto* multi = static_cast<CURLM*>(multi_);
  int running = 0;
  curl_multi_perform(multi, &running);
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    HttpTransfer* t = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &t);
    if (t) finish(*t, message->data.result);
  }
}

void HttpClient::finish(HttpTransfer& t, int curlCode) {
  auto code = static_cast<CURLcode>(curlCode);
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.status);
  if (code == CURLE_OK) {
    if (t.status >= 400) {
      t.result = HttpResult::HttpError;
      t.error = t.statusLine.empty() ? "HTTP " + std::to_string(t.status) : t.statusLine;
    } else {
      t.result = HttpResult::Success;
    }
  } else if (code == CURLE_FILESIZE_EXCEEDED || (code == CURLE_WRITE_ERROR && t.overCap)) {
    t.result = HttpResult::BodyTooLarge;
    t.error = "response body larger than " + std::to_string(t.options.maxBodyBytes) + " bytes";
    t.body.clear();
  } else {
    t.result = code == CURLE_OPERATION_TIMEDOUT ? HttpResult::Timeout : HttpResult::ConnectionError;
    t.error = t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(curl_easy_strerror(code));
    t.body.clear();  // a partial body must never pass for the real one
  }
  detach(t);
}

void HttpClient::detach(HttpTransfer& t) {
  if (t.easy) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }
  std::erase(active_, &t);
  t.client = nullptr;
  if (t.result == HttpResult::InProgress) {
    t.result = HttpResult::Released;
    t.error = "the request was released before it completed";
    t.body.clear();
  }
}

std::string percentEncode(std::string_view value) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace platform
