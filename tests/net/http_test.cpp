// HTTP GET against a local server: answers, failures, caps, timeouts and cancelling.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "support/local_server.h"
#include "platform/net/http.h"
#include "support/test_engine.h"

using namespace platform;
using velmora::test::closedPort;
using velmora::test::httpReply;
using velmora::test::LocalServer;
using velmora::test::TestEngine;

namespace {

struct Host : Component {
  int updates = 0;
  void Update() override { ++updates; }
};

struct Outcome {
  bool done = false;
  HttpResult result = HttpResult::InProgress;
  long status = 0;
  std::string error;
  std::string body;
  int updatesWhileWaiting = 0;
};

// What a game routine does: start the request, wait for it, read it.
Routine Fetch(Host* host, std::string url, HttpOptions options, Outcome* out) {
  int updatesAtStart = host->updates;
  HttpRequest request = HttpRequest::get(std::move(url), options);
  co_await request.wait();
  out->done = true;
  out->result = request.result();
  out->status = request.status();
  out->error = request.error();
  out->body = request.body();
  out->updatesWhileWaiting = host->updates - updatesAtStart;
}

// Holds a request until stopped; marks when its frame (and so the request) is destroyed.
struct FrameGuard {
  bool* destroyed;
  ~FrameGuard() { *destroyed = true; }
};
Routine HoldRequest(std::string url, bool* frameDestroyed, bool* resumed) {
  FrameGuard guard{frameDestroyed};
  HttpRequest request = HttpRequest::get(std::move(url));
  co_await request.wait();
  *resumed = true;
}

struct Net {
  Host* host = nullptr;
  TestEngine t{[this](Engine& e) { host = e.createObject("host")->addComponent<Host>(); }};
  Net() { t.step(); }
  HttpClient& client() { return HttpClient::of(t.engine()); }

  // Frames paced a little in real time so that the local server's answers arrive.
  bool stepUntil(const std::function<bool()>& condition, int maxFrames = 4000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      t.step();
    }
    return condition();
  }

  Outcome fetch(const std::string& url, HttpOptions options = {}) {
    Outcome out;
    host->startRoutine(Fetch(host, url, options, &out));
    EXPECT_TRUE(stepUntil([&] { return out.done; })) << url << ": never completed";
    return out;
  }
};

std::string repeated(size_t n) { return std::string(n, 'x'); }

TEST(Http, AnswersAreReadAsTheServerSentThem) {
  const std::string binary("1.0\0\xff\r\n", 7);
  struct Case {
    const char* label;
    std::vector<LocalServer::Reply> replies;
    const char* path;
    HttpResult result;
    long status;
    std::string error;  // exact, or a fragment of curl's text for connection errors
    std::string body;
  };
  const Case cases[] = {
      {"200 with a version text, line break kept", {{httpReply("HTTP/1.1 200 OK", "1.2.3\n")}}, "/version.txt",
       HttpResult::Success, 200, "", "1.2.3\n"},
      {"body delimited by the close, bytes unchanged",
       {{"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + binary}}, "/v", HttpResult::Success, 200, "", binary},
      {"empty body", {{httpReply("HTTP/1.1 204 No Content", "")}}, "/v", HttpResult::Success, 204, "", ""},
      {"404 keeps its status line as the error and its body",
       {{httpReply("HTTP/1.1 404 Not Found", "no such file")}}, "/missing.txt", HttpResult::HttpError, 404,
       "HTTP/1.1 404 Not Found", "no such file"},
      {"500", {{httpReply("HTTP/1.1 500 Internal Server Error", "")}}, "/v", HttpResult::HttpError, 500,
       "HTTP/1.1 500 Internal Server Error", ""},
      {"a body exactly at the cap", {{httpReply("HTTP/1.1 200 OK", repeated(65536))}}, "/v", HttpResult::Success,
       200, "", repeated(65536)},
      {"a declared body one byte over the cap", {{httpReply("HTTP/1.1 200 OK", repeated(65537))}}, "/v",
       HttpResult::BodyTooLarge, 200, "response body larger than 65536 bytes", ""},
      {"an undeclared body over the cap",
       {{"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + repeated(200000)}}, "/v", HttpResult::BodyTooLarge, 200,
       "response body larger than 65536 bytes", ""},
      {"a body cut short is not passed on",
       {{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n1.2.3"}}, "/v",
       HttpResult::ConnectionError, 200, "bytes remaining", ""},
      {"a redirect to another http address is followed",
       {{httpReply("HTTP/1.1 302 Found", "", "Location: /v2\r\n")}, {httpReply("HTTP/1.1 200 OK", "2.0")}}, "/v1",
       HttpResult::Success, 200, "", "2.0"},
      {"a redirect to a file is refused",
       {{httpReply("HTTP/1.1 302 Found", "", "Location: file:///etc/passwd\r\n")}}, "/v",
       HttpResult::ConnectionError, 302, "Protocol \"file\" not supported", ""},
      {"a redirect to ftp is refused",
       {{httpReply("HTTP/1.1 301 Moved Permanently", "", "Location: ftp://127.0.0.1/v\r\n")}}, "/v",
       HttpResult::ConnectionError, 301, "Protocol \"ftp\" not supported", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Net net;
    LocalServer server(c.replies);
    Outcome out = net.fetch(server.url(c.path));
    server.join();
    EXPECT_EQ(out.result, c.result) << toString(out.result) << ": " << out.error;
    EXPECT_EQ(out.status, c.status);
    if (c.result == HttpResult::ConnectionError) EXPECT_NE(out.error.find(c.error), std::string::npos) << out.error;
    else EXPECT_EQ(out.error, c.error);
    EXPECT_EQ(out.body, c.body);
    ASSERT_FALSE(server.requestLines().empty());
    EXPECT_EQ(server.requestLines().front(), std::string("GET ") + c.path + " HTTP/1.1");
    EXPECT_EQ(server.requestLines().size(), c.replies.size()) << "one connection per answer";
    EXPECT_EQ(net.client().activeCount(), 0u) << "a completed transfer is released";
  }
}

TEST(Http, SchemeIsCaseInsensitive) {
  Net net;
  LocalServer server({{httpReply("HTTP/1.1 200 OK", "ok")}});
  Outcome out = net.fetch("HTTP://127.0.0.1:" + std::to_string(server.port()) + "/v");
  EXPECT_EQ(out.result, HttpResult::Success) << out.error;
  EXPECT_EQ(out.body, "ok");
}

TEST(Http, ARefusedConnectionFailsWithCurlsReason) {
  Net net;
  Outcome out = net.fetch("http://127.0.0.1:" + std::to_string(closedPort()) + "/version.txt");
  EXPECT_EQ(out.result, HttpResult::ConnectionError);
  EXPECT_EQ(out.status, 0);
  EXPECT_FALSE(out.error.empty());
  EXPECT_TRUE(out.body.empty());
}

TEST(Http, ASilentServerTimesOutWhileFramesKeepComing) {
  Net net;
  LocalServer server({{"", true}});
  HttpOptions options;
  options.timeoutSeconds = 0.3;
  Outcome out;
  net.host->startRoutine(Fetch(net.host, server.url("/v"), options, &out));
  ASSERT_TRUE(net.stepUntil([&] { return server.accepted() == 1; }));
  // The server holds the connection and says nothing: the next frames run at once, unpaced,
  // while the transfer waits (a loop that waited on it would come back with it timed out).
  const int before = net.host->updates;
  net.t.step(5);
  EXPECT_EQ(net.host->updates - before, 5);
  EXPECT_FALSE(out.done) << "the frame loop must not block on the transfer";
  EXPECT_TRUE(net.stepUntil([&] { return out.done; })) << "never completed";
  EXPECT_EQ(out.result, HttpResult::Timeout) << out.error;
  EXPECT_FALSE(out.error.empty());
  EXPECT_TRUE(out.body.empty());
  EXPECT_GT(out.updatesWhileWaiting, 5) << "the frame loop must not block on the transfer";
  server.join();
  EXPECT_EQ(server.hangUps(), 1) << "the timed-out connection is closed";
}

TEST(Http, AddressesOtherThanHttpFailAtOnceWithoutNetwork) {
  struct Case {
    std::string url;
    const char* error;
  };
  const Case cases[] = {
      {"ftp://127.0.0.1/version.txt", "unsupported URL scheme \"ftp\""},
      {"file:///etc/hostname", "unsupported URL scheme \"file\""},
      {"gopher://127.0.0.1/", "unsupported URL scheme \"gopher\""},
      {"javascript:alert(1)", "malformed URL"},
      {"127.0.0.1/version.txt", "malformed URL"},  // no guessing of a scheme
      {"", "empty URL"},
      {"http://", "malformed URL"},
      {"http://127.0.0.1/v\r\nX-Injected: 1", "control characters"},
  };
  Net net;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    HttpRequest request = HttpRequest::get(c.url);
    EXPECT_TRUE(request.done()) << "refused inside get()";
    EXPECT_TRUE(request.failed());
    EXPECT_EQ(request.result(), HttpResult::InvalidUrl);
    EXPECT_NE(request.error().find(c.error), std::string::npos) << request.error();
    EXPECT_EQ(net.client().activeCount(), 0u) << "no transfer was started";

    // A routine waiting for it goes on without suspending.
    Outcome out;
    EXPECT_FALSE(net.host->startRoutine(Fetch(net.host, c.url, {}, &out))) << "finished inside the start call";
    EXPECT_TRUE(out.done);
    EXPECT_EQ(out.result, HttpResult::InvalidUrl);
  }
}

TEST(Http, StoppingTheRoutineReleasesItsRequest) {
  Net net;
  LocalServer server({{"", true}});
  bool frameDestroyed = false, resumed = false;
  RoutineHandle handle = net.host->startRoutine(HoldRequest(server.url("/v"), &frameDestroyed, &resumed));
  ASSERT_TRUE(net.stepUntil([&] { return server.accepted() == 1; }));
  int before = net.host->updates;
  net.t.step(20);  // with no real-time pacing: the frames must still run
  EXPECT_EQ(net.host->updates - before, 20);
  EXPECT_EQ(net.client().activeCount(), 1u);

  net.host->stopRoutine(handle);
  EXPECT_TRUE(frameDestroyed);
  EXPECT_FALSE(resumed);
  EXPECT_EQ(net.client().activeCount(), 0u) << "the transfer left the client with the routine";
  server.join();
  EXPECT_EQ(server.hangUps(), 1) << "the connection is closed, not left open";
  net.t.step(3);  // nothing left to poll that points at the dead request
}

TEST(Http, DestroyingTheOwnerEndsTheRoutineAndTheTransfer) {
  Net net;
  LocalServer server({{"", true}});
  bool frameDestroyed = false, resumed = false;
  SceneObject* holder = net.t->createObject("holder");
  auto* owner = holder->addComponent<Host>();
  owner->startRoutine(HoldRequest(server.url("/v"), &frameDestroyed, &resumed));
  ASSERT_TRUE(net.stepUntil([&] { return server.accepted() == 1; }));
  Destroy(holder);
  net.t.step();
  EXPECT_TRUE(frameDestroyed);
  EXPECT_EQ(net.client().activeCount(), 0u);
  server.join();
  EXPECT_EQ(server.hangUps(), 1);
}

TEST(Http, ARequestReplacedOrOutlivingItsEngineReadsAsReleased) {
  LocalServer server({{"", true}, {"", true}});
  std::optional<HttpRequest> survivor;
  {
    Net net;
    HttpRequest first = HttpRequest::get(server.url("/a"));
    ASSERT_TRUE(net.stepUntil([&] { return server.accepted() == 1; }));
    first = HttpRequest::get(server.url("/b"));  // the old transfer goes with the assignment
    EXPECT_EQ(net.client().activeCount(), 1u);
    ASSERT_TRUE(net.stepUntil([&] { return server.accepted() == 2; }));
    survivor = std::move(first);
  }
  ASSERT_TRUE(survivor->done());
  EXPECT_EQ(survivor->result(), HttpResult::Released);
  EXPECT_TRUE(survivor->failed());
  EXPECT_FALSE(survivor->error().empty());
  survivor.reset();
  server.join();
  EXPECT_EQ(server.hangUps(), 2);
}

TEST(Http, AnEmptyRequestReadsAsFailed) {
  HttpRequest none;
  EXPECT_TRUE(none.done());
  EXPECT_TRUE(none.failed());
  EXPECT_EQ(none.status(), 0);
  EXPECT_TRUE(none.body().empty());
}

}  // namespace

namespace {

struct Sent {
  bool done = false;
  HttpResult result = HttpResult::InProgress;
  long status = 0;
  std::string retryAfter;
};

Routine Send(HttpSend request, Sent* out) {
  HttpRequest r = HttpRequest::send(std::move(request));
  co_await r.wait();
  out->done = true;
  out->result = r.result();
  out->status = r.status();
  out->retryAfter = r.header("retry-after");
}

}  // namespace

TEST(Http, ARequestWithAMethodHeadersAndABodyGoesAsGivenAndItsAnswersHeadersAreRead) {
  Net net;
  LocalServer server({{httpReply("HTTP/1.1 429 Too Many Requests", "{}", "Retry-After: 7\r\n")}});
  Sent out;
  net.host->startRoutine(Send({.method = "POST", .url = server.url("/v1/scores"), .headers = {{"X-Test", "1"}}, .body = "{\"a\":1}"}, &out));
  ASSERT_TRUE(net.stepUntil([&] { return out.done; }));
  EXPECT_EQ(out.result, HttpResult::HttpError);
  EXPECT_EQ(out.status, 429);
  EXPECT_EQ(out.retryAfter, "7") << "found by its name in any case";
  server.join();
  ASSERT_EQ(server.requestLines().size(), 1u);
  EXPECT_EQ(server.requestLines()[0], "POST /v1/scores HTTP/1.1");
}

TEST(Http, AHeaderThatWouldSmuggleAnotherOneInFailsWithoutTouchingTheNetwork) {
  const std::vector<std::pair<std::string, std::string>> bad[] = {
      {{"X-Name", "a\r\nX-Injected: 1"}},
      {{"X-Name\r\nX-Injected", "1"}},
      {{"X:Name", "1"}},
      {{"", "1"}},
  };
  for (const auto& headers : bad) {
    SCOPED_TRACE(headers[0].first + ": " + headers[0].second);
    Net net;
    Sent out;
    // A port nothing listens on: had it connected, the answer would be a connection error.
    const std::string url = "http://127.0.0.1:" + std::to_string(closedPort()) + "/x";
    net.host->startRoutine(Send({.method = "POST", .url = url, .headers = headers, .body = "b"}, &out));
    EXPECT_TRUE(out.done) << "failed inside the call";
    EXPECT_EQ(out.result, HttpResult::InvalidUrl);
    EXPECT_EQ(net.client().activeCount(), 0u);
  }
}
