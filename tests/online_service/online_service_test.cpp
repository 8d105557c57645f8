// The online game service against a stand-in server on 127.0.0.1: registration on first use
// with a key only its owner can read, signed submissions with their tickets, the outbox across
// a restart, back-off on the test's clock, and which answers drop a run.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/net/http.h"
#include "platform/services/online_game_service.h"
#include "platform/services/paths.h"
#include "support/fake_game_server.h"
#include "support/local_server.h"
#include "support/test_engine.h"

namespace velmora::test {
namespace {

using platform::OnlineGameService;
using platform::OnlineGameServiceSettings;

// 2026-12-24T12:00:00Z
constexpr int64_t kNoon = 1798113600;

// Runs the online service against a fake server in the same process and checks what reaches it,
// what stays on disk and when requests go out. The fixture owns a temporary folder, a clock moved
// by hand and the engine whose frames drive the network. A test starts the service, pumps frames
// until it is online, submits runs and compares the server's log with the outbox. Restarts are
// played by destroying the service and starting another on the same folder, so the identity and
// the queued runs have to come back from disk.
std::vector<uint8_t> recordingBytes() {
  std::vector<uint8_t> bytes;
  // 37 shares no factor with 256, so the first 256 steps give each value once; i = 7, for example,
  // gives 259 % 256 = 3.
  for (int i = 0; i < 700; ++i) bytes.push_back(static_cast<uint8_t>(i * 37 % 256));  // every byte value, zeros too
  return bytes;
}

std::string asString(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

class OnlineService : public ::testing::Test {
 protected:
  // Set before a test body starts any service, so that files placed under the data root land in
  // the temporary folder.
  void SetUp() override { platform::Paths::setDataRoot(dir_.path()); }

  OnlineGameServiceSettings settings(const std::string& url, const std::string& folder = "service") {
    OnlineGameServiceSettings s;
    s.url = url;
    // Reads the fixture's clock at each call, so a change to it is seen by a service already
    // running. The service must not outlive the fixture.
    s.clock = [this] { return now_.load(); };
    // The folder stands for one installation: starting again with the same name finds the old key
    // and outbox, while a new name begins with neither.
    s.dir = dir_.path() / folder;
    s.local.file = dir_.path() / folder / "game_service.json";
    s.config.leaderboards = {{"LB_easy", "Easy", "easy"}, {"LB_normal", "Normal", "normal"}, {"LB_hard", "Hard", "hard"}};
    return s;
  }
  std::unique_ptr<OnlineGameService> start(const std::string& url, const std::string& folder = "service") {
    return std::make_unique<OnlineGameService>(settings(url, folder));
  }
  // Frames until the condition holds; between frames it waits for the network, not for time.
  bool pumpUntil(const std::function<bool()>& condition, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (condition()) return true;
      // Waits on the network instead of sleeping, and leaves the test's clock alone, so pumping
      // cannot by itself bring a retry closer.
      platform::HttpClient::of(t_.engine()).waitForActivity(20);
      t_.step();
    }
    return condition();
  }
  // A few frames with the clock held: nothing may start.
  void idle(int frames = 30) {
    for (int i = 0; i < frames; ++i) t_.step();
  }
  std::filesystem::path keyFile(const std::string& folder = "service") const { return dir_.path() / folder / "identity.key"; }

  TempDir dir_;
  // The service and the fake server both read this value, so the two sides agree on the time
  // whenever a test moves it.
  std::atomic<int64_t> now_{kNoon};
  // Declared last and so destroyed first, while the folder and the clock still exist.
  TestEngine t_;
};

TEST_F(OnlineService, RegistersOnFirstUseWithAKeyOnlyItsOwnerReadsAndSignsInWithItAfterARestart) {
  FakeGameServer server(&now_);
  ASSERT_TRUE(server.listening());
  // Starts capturing before the service exists, so that lines written while the key is made are
  // searched too.
  platform::LogCapture log;
  auto service = start(server.url());
  ASSERT_TRUE(pumpUntil([&] { return service->online(); }));
  const std::string key = service->publicKeyHex();
  EXPECT_EQ(key.size(), 64u);
  ASSERT_EQ(server.players().size(), 1u);
  EXPECT_EQ(server.players().begin()->first, key) << "registered under its own key";
  EXPECT_EQ(server.players().begin()->second, "Player-" + key.substr(0, 6));
  // The service first tries to sign in with its key, and registers only after the server has
  // answered that it does not know it.
  EXPECT_EQ(server.requests(), (std::vector<std::string>{"GET /v1/me 401", "POST /v1/players 201"}));

  struct stat st {};
  ASSERT_EQ(::stat(keyFile().c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions; 0600 is read and write for the
  // owner and nothing for anyone else.
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "only its owner may read the key";
  std::ifstream in(keyFile());
  std::string header, secret;
  // The secret is on the second line, so the first has to be read off before it.
  std::getline(in, header);
  std::getline(in, secret);
  ASSERT_EQ(secret.size(), 64u);
  for (const std::string& line : log.lines()) EXPECT_EQ(line.find(secret), std::string::npos) << "logged: " << line;

  // Reset before the next start: assigning straight away would build the new service while the old
  // one still had the folder in use.
  service.reset();  // the game closes and starts again
  service = start(server.url());
  ASSERT_TRUE(pumpUntil([&] { return service->online(); }));
  EXPECT_EQ(service->publicKeyHex(), key) << "the same identity";
  EXPECT_EQ(server.count("POST /v1/players 201"), 1) << "registered once";
  EXPECT_EQ(server.count("GET /v1/me 200"), 1);
  EXPECT_TRUE(server.refusals().empty()) << "every signature good, no nonce twice, no stale time";
}

TEST_F(OnlineService, SubmitsEachRunSignedWithTheTicketItsStartAskedFor) {
  FakeGameServer server(&now_);
  auto service = start(server.url());
  ASSERT_TRUE(pumpUntil([&] { return service->online(); }));
  const std::vector<uint8_t> bytes = recordingBytes();

  // A run that ends after its ticket came, and one that ends before (in the frame it started).
  for (bool waitForTicket : {true, false}) {
    SCOPED_TRACE(waitForTicket ? "ticket first" : "run ended first");
    const size_t before = server.submissions().size();
    service->runStarted("normal");
    if (waitForTicket) {
      ASSERT_TRUE(pumpUntil([&] { return service->ticket().has_value(); }));
    }
    // In the second round no frame has run since the start, so the ticket cannot have arrived yet
    // and the run has to be held until it does.
    service->submitRun("normal", 572, bytes);
    EXPECT_EQ(service->outbox().items().size(), 1u) << "kept on disk at once";
    // Both parts are needed: the server records the run before the service has read the answer and
    // taken the run out of its outbox.
    ASSERT_TRUE(pumpUntil([&] { return server.submissions().size() == before + 1 && service->outbox().items().empty(); }));
    const FakeGameServer::Submission s = server.submissions().back();
    EXPECT_EQ(s.board, "normal");
    EXPECT_EQ(s.scoreTenths, 572);
    EXPECT_EQ(s.recording, asString(bytes)) << "the recording's bytes, unchanged";
    ASSERT_TRUE(s.ticket.has_value()) << "an online run carries its ticket";
    // Compared with the newest ticket issued, so a run that carried the previous round's ticket
    // would fail here.
    EXPECT_EQ(*s.ticket, server.tickets().back());
    EXPECT_TRUE(std::filesystem::is_empty(dir_.path() / "service" / "outbox"));
  }
  EXPECT_TRUE(server.refusals().empty());
}

TEST_F(OnlineService, AQueuedRunSurvivesARestartAndIsDeliveredOnceWhenTheServerComesBack) {
  // The port is chosen before anything listens on it, so the server started later can take the
  // very address the service failed to reach.
  const int port = closedPort();
  const std::string url = "http://127.0.0.1:" + std::to_string(port);
  auto service = start(url);
  // Waits until the failed sign-in has fully settled, so that the run below starts with the
  // service known to be offline.
  ASSERT_TRUE(pumpUntil([&] { return service->failedSignIns() == 1 && service->requestsInFlight() == 0; }));
  service->runStarted("easy");  // offline: no ticket asked
  service->submitRun("easy", 305, recordingBytes());
  ASSERT_EQ(service->outbox().items().size(), 1u);
  service.reset();  // the game is closed while the server is away

  FakeGameServer server(&now_, port);
  ASSERT_TRUE(server.listening());
  service = start(url);
  ASSERT_EQ(service->outbox().items().size(), 1u) << "read back from its folder";
  ASSERT_TRUE(pumpUntil([&] { return service->outbox().items().empty(); }));
  // Much later, after more frames and restarts: still the one delivery.
  for (int i = 0; i < 3; ++i) {
    // Moves the clock well past the back-off waits, which gives a wrongly kept run every chance to
    // be sent again.
    now_ += 1000;
    service.reset();
    service = start(url);
    ASSERT_TRUE(pumpUntil([&] { return service->online(); }));
    idle();
  }
  ASSERT_EQ(server.submissions().size(), 1u);
  EXPECT_EQ(server.count("POST /v1/scores 202"), 1);
  EXPECT_EQ(server.submissions()[0].scoreTenths, 305);
  EXPECT_FALSE(server.submissions()[0].ticket.has_value()) << "played offline: no ticket";
}

TEST_F(OnlineService, RetriesWaitTwiceAsLongAfterEachFailureOnTheInjectedClock) {
  FakeGameServer server(&now_);
  // Three refusals are scripted; after them the server answers normally, so the fourth attempt is
  // accepted.
  server.scriptScores({{503, "busy", ""}, {503, "busy", ""}, {503, "busy", ""}});
  auto service = start(server.url());
  ASSERT_TRUE(pumpUntil([&] { return service->online(); }));
  service->submitRun("hard", 99, recordingBytes());
  // The answer has to be handled too, not just sent, because the back-off is counted from a clock
  // that is moved next.
  ASSERT_TRUE(pumpUntil([&] { return server.count("POST /v1/scores 503") == 1 && service->requestsInFlight() == 0; }));
  // The attempts fall at 0, 2, 6 and 14 seconds: each wait starts from the failure before it.
  for (const int64_t wait : {2, 4, 8}) {
    SCOPED_TRACE("wait " + std::to_string(wait));
    // Counts both answers, since the last round ends in a 202 and the earlier ones in a 503.
    const int attempts = server.count("POST /v1/scores 503") + server.count("POST /v1/scores 202");
    // Stops one second short of the wait to prove that nothing goes early; the last second is
    // added further down.
    now_ += wait - 1;
    idle();
    EXPECT_EQ(service->requestsInFlight(), 0u) << "nothing before the back-off is over";
    EXPECT_EQ(server.count("POST /v1/scores 503") + server.count("POST /v1/scores 202"), attempts);
    now_ += 1;
    ASSERT_TRUE(pumpUntil([&] {
      return server.count("POST /v1/scores 503") + server.count("POST /v1/scores 202") == attempts + 1 &&
             service->requestsInFlight() == 0;
    }));
  }
  EXPECT_EQ(server.submissions().size(), 1u) << "the fourth attempt went through";
  EXPECT_TRUE(service->outbox().items().empty());
}

TEST_F(OnlineService, ARefusalDropsTheRunAndOtherAnswersKeepItForLater) {
  struct Case {
    int status;
    std::string code;
    std::string retryAfter;
    bool dropped;
    int64_t retryIn;  // kept: the wait before it goes again
  };
  const Case cases[] = {
      {400, "bad-board", "", true, 0},
      {413, "too-large", "", true, 0},
      {401, "bad-signature", "", true, 0},
      {401, "stale-time", "", false, 2},  // this machine's clock: the run is not at fault
      {429, "rate-limited", "30", false, 30},
      {503, "unavailable", "", false, 2},
  };
  FakeGameServer server(&now_);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.code);
    server.scriptScores({{c.status, c.code, c.retryAfter}});
    // A folder of its own gives each case a new identity, an empty outbox and no back-off left
    // over from the case before.
    auto service = start(server.url(), "case" + std::to_string(n++));
    ASSERT_TRUE(pumpUntil([&] { return service->online(); }));
    // The fake server does not list runs it answered with a scripted refusal, so this number rises
    // only when a run is accepted.
    const size_t before = server.submissions().size();
    service->submitRun("normal", 400, recordingBytes());
    const std::string answered = "POST /v1/scores " + std::to_string(c.status);
    // The server is shared by the cases and two of them answer 401, so the count is compared with
    // its earlier value rather than with 1.
    const int seen = server.count(answered);
    ASSERT_TRUE(pumpUntil([&] { return server.count(answered) == seen + 1 && service->requestsInFlight() == 0; }));
    EXPECT_EQ(service->outbox().items().size(), c.dropped ? 0u : 1u);
    if (c.dropped) continue;
    // For the 429 case this moves the clock 29 seconds, one short of the 30 the server asked for.
    now_ += c.retryIn - 1;
    idle();
    EXPECT_EQ(server.submissions().size(), before) << "not before the wait is over";
    now_ += 1;
    ASSERT_TRUE(pumpUntil([&] { return service->outbox().items().empty(); }));
    EXPECT_EQ(server.submissions().size(), before + 1);
  }
}

TEST_F(OnlineService, AnUnreadableKeyFileKeepsTheGameOfflineAndLeavesTheFile) {
  FakeGameServer server(&now_);
  std::filesystem::create_directories(keyFile().parent_path());
  // A directory under the key's name can be neither read as a key nor overwritten by a new one.
  std::filesystem::create_directory(keyFile());  // something that is not a key file
  auto service = start(server.url());
  idle(5);
  EXPECT_FALSE(service->online());
  EXPECT_TRUE(service->isSignedIn()) << "the local profile signs in as always";
  EXPECT_TRUE(std::filesystem::is_directory(keyFile()));
  // Without a key the service sends nothing at all; it does not register under a replacement
  // identity.
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace velmora::test

namespace velmora::test {
namespace {

TEST_F(OnlineService, AQueuedRunThatDoesNotDecodeIsMovedAsideAndTheOthersStillGo) {
  FakeGameServer server(&now_);
  const std::filesystem::path outbox = dir_.path() / "service" / "outbox";
  std::filesystem::create_directories(outbox);
  // Cut off in the middle of the JSON. The files are written before the service starts, as it
  // reads the folder then, and each temporary stream closes at the end of its statement.
  std::ofstream(outbox / "1798113000-0badf00d.json") << "{\"format\": 1, \"board\": \"normal\", \"scoreTenths\": ";
  // This one parses, but its board is not among the configured leaderboards, so it is refused for
  // its content.
  std::ofstream(outbox / "1798113001-00c0ffee.json")
      << R"({"format": 1, "board": "upside-down", "scoreTenths": 1, "ticket": null, "recording": "AA==", "queuedAt": 1})";
  std::ofstream(outbox / "notes.txt") << "not ours";
  auto service = start(server.url());
  service->submitRun("easy", 250, recordingBytes());
  ASSERT_TRUE(pumpUntil([&] { return service->outbox().items().empty(); }));
  ASSERT_EQ(server.submissions().size(), 1u);
  EXPECT_EQ(server.submissions()[0].scoreTenths, 250);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(outbox)) names.push_back(e.path().filename().string());
  // A directory is listed in no fixed order, so the names are sorted before they are compared by
  // position.
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 3u) << "the two damaged files kept aside, the stranger left alone";
  // Searching backwards from position 0 can match only at the start, so this checks the prefix and
  // leaves the rest of the name open.
  EXPECT_EQ(names[0].rfind("1798113000-0badf00d.json.damaged-", 0), 0u) << names[0];
  EXPECT_EQ(names[1].rfind("1798113001-00c0ffee.json.damaged-", 0), 0u) << names[1];
  EXPECT_EQ(names[2], "notes.txt");
}

TEST_F(OnlineService, AnUnlockedAchievementIsReportedOnceASession) {
  FakeGameServer server(&now_);
  OnlineGameServiceSettings s = settings(server.url());
  // Added to the settings before the service is built from them, since the shared helper sets up
  // leaderboards only.
  s.config.achievements = {{"achievement_score_50", "Score 50", ""}, {"achievement_score_100", "Score 100", ""}};
  auto service = std::make_unique<OnlineGameService>(s);
  ASSERT_TRUE(pumpUntil([&] { return service->online(); }));
  for (int run = 0; run < 3; ++run) {  // the game reports every earned achievement after each run
    // 100 percent counts as unlocked, while the 40 below does not. Over three rounds that makes
    // three reports of the same unlock, of which one may reach the server.
    service->reportProgress("achievement_score_50", 100.0);
    service->reportProgress("achievement_score_100", 40.0);  // not unlocked: nothing to tell the server
    ASSERT_TRUE(pumpUntil([&] { return service->requestsInFlight() == 0; }));
    idle(3);
  }
  EXPECT_EQ(server.count("POST /v1/achievements 200"), 1);
}

}  // namespace
}  // namespace velmora::test
