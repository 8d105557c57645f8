// The version check against a server on 127.0.0.1 that misbehaves: the headless frames keep
// their pace throughout (no frame waits on the network), and the check fails with its one log
// line and announces nothing.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "faults_fixture.h"
#include "flow/flow_fixture.h"
#include "platform/net/http.h"

namespace velmora::test {
namespace {

using Clock = std::chrono::steady_clock;

// A frame that waited on the network would take the server's pause (0.3 s and more) at each
// pause, or the client's whole timeout; a frame of the main scene takes a few milliseconds,
// more under the sanitizers. One slow frame is allowed for a busy machine's scheduling.
constexpr double kSlowFrameSeconds = 0.25;
constexpr double kMaxFrameSeconds = 2.0;

struct Paced {
  int frames = 0;
  int slowFrames = 0;  // over kSlowFrameSeconds
  double slowestFrame = 0;
  bool done = false;
};

// Frames with a millisecond's rest between them until the check has no transfer left or the
// wall time runs out, and at least minFrames of them however slow the machine.
Paced StepWhileChecking(Game& g, double wallSeconds, int minFrames = 0) {
  Paced p;
  platform::HttpClient& http = platform::HttpClient::of(g.engine());
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wallSeconds));
  while (Clock::now() < end || p.frames < minFrames) {
    const auto start = Clock::now();
    g.step();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    p.slowestFrame = std::max(p.slowestFrame, seconds);
    p.slowFrames += seconds > kSlowFrameSeconds;
    ++p.frames;
    if (http.activeCount() == 0) {
      p.done = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  g.step(3);  // the routine's last frame
  return p;
}

std::string Garbage() {
  std::string s;
  for (int i = 0; i < 4096; ++i) s += static_cast<char>((i * 7919 + 13) % 256);
  return s;
}

const std::string kHead = "HTTP/1.1 200 OK\r\nContent-Length: 40\r\nConnection: close\r\n\r\n";

struct Misbehaviour {
  const char* what;
  std::vector<LocalServer::Reply> replies;
  double wallSeconds;  // enough for the failure to arrive
  bool longOnly;       // waits for the client's own timeout
};

std::vector<Misbehaviour> Misbehaviours() {
  std::vector<LocalServer::Reply> loop(8, {httpReply("HTTP/1.1 302 Found", "", "Location: /version.txt\r\n")});
  LocalServer::Reply drip{kHead + "9.9", false, 16, 0.3};  // a few bytes now and then, then cut short
  LocalServer::Reply endless{kHead + std::string(40, '9'), false, 1, 2};  // slower than the client's timeout
  LocalServer::Reply reset{kHead + "9.9.", false, 0, 0, true};
  LocalServer::Reply silent{"", true};
  return {
      {"garbage instead of HTTP", {{Garbage()}}, 5, false},
      {"a huge body with its length", {{httpReply("HTTP/1.1 200 OK", std::string(8 << 20, '9'))}}, 5, false},
      {"a huge body without a length", {{"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(8 << 20, '9')}}, 5, false},
      {"a redirect loop", loop, 5, false},
      {"a reset mid-body", {reset}, 5, false},
      {"a slow drip, cut short", {drip}, 5, false},
      {"a drip slower than the timeout", {endless}, 15, true},
      {"never answering", {silent}, 15, true},
  };
}

TEST(MisbehavingVersionServer, FramesKeepTheirPaceAndTheCheckFailsWithItsLine) {
  TempDir dir;
  FirstStartDone(dir.path());
  for (const Misbehaviour& m : Misbehaviours()) {
    if (m.longOnly && !LongForm()) continue;
    SCOPED_TRACE(m.what);
    LocalServer server(m.replies, m.wallSeconds + 5);
    MainSceneOptions options;
    options.versionURL = server.url("/version.txt");
    LogCapture log;
    Game g(dir.path(), true, options);
    Paced p = StepWhileChecking(g, m.wallSeconds);
    EXPECT_TRUE(p.done) << "the check ended";
    EXPECT_LE(p.slowFrames, 1) << p.frames << " frames, slowest " << p.slowestFrame << " s";
    EXPECT_LT(p.slowestFrame, kMaxFrameSeconds);
    EXPECT_EQ(log.count("version.txt: Error: "), 1);
    EXPECT_FALSE(g.gm().isUpdateAvailable);
    EXPECT_EQ(g.config().GetUpdateVersion(), VELMORA_VERSION);
    std::printf("%s: failed after %d frames, slowest %.1f ms\n", m.what, p.frames, p.slowestFrame * 1000);
  }
}

// The short form of the two that only the client's timeout ends: a second of frames at pace
// while the server says nothing, then the scene ends and the connection is hung up.
TEST(MisbehavingVersionServer, AServerThatNeverAnswersHoldsNoFrameAndIsHungUpOnAtTheEnd) {
  TempDir dir;
  FirstStartDone(dir.path());
  LocalServer::Reply endless{kHead + std::string(40, '9'), false, 1, 0.3};
  for (const LocalServer::Reply& reply : {LocalServer::Reply{"", true}, endless}) {
    SCOPED_TRACE(reply.silent ? "silent" : "endless drip");
    LocalServer server({reply}, 10);
    {
      MainSceneOptions options;
      options.versionURL = server.url("/version.txt");
      Game g(dir.path(), true, options);
      Paced p = StepWhileChecking(g, 0.8, 48);
      EXPECT_FALSE(p.done) << "still waiting for the server";
      EXPECT_GT(p.frames, 20);
      EXPECT_LE(p.slowFrames, 1) << p.frames << " frames, slowest " << p.slowestFrame << " s";
      EXPECT_LT(p.slowestFrame, kMaxFrameSeconds);
      EXPECT_EQ(server.accepted(), 1);
    }
    server.join();
    if (reply.silent) {
      EXPECT_EQ(server.hangUps(), 1);
    }
  }
}

}  // namespace
}  // namespace velmora::test
