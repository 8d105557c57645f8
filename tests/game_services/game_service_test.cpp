/*
 * Drives the local game service one frame at a time and checks its sign-in, score and progress
 * reports, score loads and the JSON file behind them. Reports change the service's state at once,
 * while callbacks and load answers come on a later frame, so tests step the engine between asking
 * and checking. A restart is imitated by letting one engine and service go out of scope and
 * opening new ones on the same directory. The last tests turn to the shared GameServices accessor,
 * whose static state has to be put back afterwards.
 */
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game_services_fixture.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/local_game_service.h"
#include "platform/services/online_game_service.h"
#include "platform/services/preferences.h"

using namespace platform;
using velmora::test::namesIn;
using velmora::test::readAll;
using velmora::test::writeAll;
using velmora::test::GameServicesTest;
using velmora::test::TestEngine;
using velmora::test::kChristmasEveNoon;

namespace {

// Each open() builds a separate service on the fixture's directory, so a second one in the same
// test learns of the first one's scores through the file.
class LocalGameServiceTest : public GameServicesTest {
 protected:
  // Creating the service already begins a sign-in; its outcome is known only after a frame has
  // run. Passing false makes that attempt end in refusal.
  std::unique_ptr<LocalGameService> open(bool signInSucceeds = true) {
    return std::make_unique<LocalGameService>(LocalGameServiceSettings{
        .config = config(), .clock = clock(), .signInSucceeds = signInSucceeds});
  }
  // A service that is signed in, one frame after creation.
  std::unique_ptr<LocalGameService> openSignedIn(TestEngine& t) {
    auto s = open();
    t.step();
    EXPECT_TRUE(s->isSignedIn());
    return s;
  }
  std::filesystem::path file() const { return servicesDir() / "game_service.json"; }
  // Refers into ids, so it names a different leaderboard once the first element is erased.
  const std::string& easy() const { return ids.leaderboards[0].id; }
  // The test's own copy for looking up ids. Changing it does not affect open(), which asks
  // config() afresh. Positions here match those in bests() and achievements().
  GameServiceConfig ids = config();
};

// Watches the flags each frame the way the game's manager does.
class SignInWatcher final : public Component {
 public:
  GameService* service = nullptr;
  // Stays set once raised. A refused sign-in raises it too, so it only means an error when success
  // was expected.
  bool sawCompleteBeforeSignedIn = false;
  int framesUntilComplete = 0;
  void Update() override {
    if (service->signInCheckComplete()) {
      if (!service->isSignedIn()) sawCompleteBeforeSignedIn = true;
      return;
    }
    ++framesUntilComplete;
  }
};

// Runs the same checks for an accepted and a refused sign-in: nothing is answered in the
// constructor or in signIn itself, and both flags are in place when the callback runs.
TEST_F(LocalGameServiceTest, SignInAtStartEndsOnALaterFrameWithTheOutcomeSetFirst) {
  struct Case {
    bool succeeds;
  };
  for (Case c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.succeeds ? "sign-in succeeds" : "sign-in refused");
    TestEngine t;
    t.step();  // the test scene is loaded: objects made now stay
    auto service = open(c.succeeds);
    EXPECT_FALSE(service->isSignedIn());
    EXPECT_FALSE(service->signInCheckComplete()) << "the attempt must not end inside the constructor";
    auto* watcher = t->createObject("Watcher")->addComponent<SignInWatcher>();
    watcher->service = service.get();
    int calls = 0;
    bool flagsAtCallback = false;
    // The attempt begun at creation is still running, so this call joins it instead of starting a
    // second one.
    service->signIn(watcher, [&](bool ok) {
      ++calls;
      EXPECT_EQ(ok, c.succeeds);
      flagsAtCallback = service->signInCheckComplete() && service->isSignedIn() == c.succeeds;
    });
    EXPECT_EQ(calls, 0) << "answered inside the call";
    // Several frames rather than one, so a second answer would still show in the count.
    t.step(3);
    EXPECT_EQ(calls, 1) << "joining the running attempt answers once";
    EXPECT_TRUE(flagsAtCallback) << "the callback must see both flags set";
    EXPECT_TRUE(service->signInCheckComplete());
    EXPECT_EQ(service->isSignedIn(), c.succeeds);
    EXPECT_FALSE(watcher->sawCompleteBeforeSignedIn && c.succeeds) << "check complete while isSignedIn was still false";
    EXPECT_EQ(service->localUserId().empty(), !c.succeeds);
  }
}

TEST_F(LocalGameServiceTest, ASignInAskedForBeforeAnyEngineRanEndsOnceOneRuns) {
  ASSERT_EQ(Engine::current(), nullptr);
  auto service = open();
  TestEngine t;
  EXPECT_TRUE(t.stepUntil([&] { return service->signInCheckComplete(); }, 3)) << "the attempt never ended";
  EXPECT_TRUE(service->isSignedIn());
}

TEST_F(LocalGameServiceTest, NotSignedInRefusesReportsAndLoadsAndShowsNoScreen) {
  TestEngine t;
  auto service = open(/*signInSucceeds=*/false);
  t.step();
  std::vector<bool> results;
  service->reportScore(easy(), 572, nullptr, [&](bool ok) { results.push_back(ok); });
  service->reportProgress(ids.achievements[0].id, 100, nullptr, [&](bool ok) { results.push_back(ok); });
  // Starts true so that a callback that never comes fails the test too.
  bool loadOk = true;
  service->loadScores(easy(), nullptr, [&](const ScoresAnswer& a) { loadOk = a.ok; });
  service->showLeaderboardsUI();
  t.step();
  EXPECT_EQ(results, (std::vector<bool>{false, false}));
  EXPECT_FALSE(loadOk);
  EXPECT_FALSE(service->isUIOpen());
  // Indexing works without any stored score: configured leaderboards are listed anyway and
  // hasScore tells whether one was kept.
  EXPECT_FALSE(service->bests()[0].hasScore);
  EXPECT_FALSE(service->achievements()[0].unlocked);
}

// 2^53 + 1 is 9007199254740993, which a double rounds to 9007199254740992, so a detour through
// floating point would change the last digit.
TEST_F(LocalGameServiceTest, ScoresInTenthsSurviveARestartExactlyAs64BitValues) {
  struct Case {
    const char* what;
    int64_t value;
  };
  // Values past 2^53 lose their last digits if anything on the way goes through a double.
  const Case cases[] = {
      {"57.2 points", 572},
      {"beyond a double's integers", (int64_t{1} << 53) + 1},
      {"the largest 64-bit value", std::numeric_limits<int64_t>::max()},
  };
  std::string playerId;
  {
    // This scope is the first run. Its end destroys the service and then the engine, so the values
    // checked below have to come from the file.
    TestEngine t;
    auto service = openSignedIn(t);
    playerId = service->playerId();
    for (size_t i = 0; i < std::size(cases); ++i) service->reportScore(ids.leaderboards[i].id, cases[i].value);
    t.step();
  }
  TestEngine t;
  auto service = openSignedIn(t);
  EXPECT_EQ(service->playerId(), playerId) << "the local profile must keep its id across a restart";
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    ScoresAnswer got;
    service->loadScores(ids.leaderboards[i].id, nullptr, [&](const ScoresAnswer& a) { got = a; });
    t.step();
    ASSERT_TRUE(got.ok);
    EXPECT_EQ(got.localUserId, playerId);
    ASSERT_EQ(got.entries.size(), 1u);
    EXPECT_EQ(got.entries[0].userId, got.localUserId);
    EXPECT_EQ(got.entries[0].value, cases[i].value);
    EXPECT_EQ(got.entries[0].timestamp, kChristmasEveNoon);
  }
}

TEST_F(LocalGameServiceTest, ALeaderboardKeepsTheBestScore) {
  TestEngine t;
  auto service = openSignedIn(t);
  service->reportScore(easy(), 572);
  now_ += 60;
  service->reportScore(easy(), 571);
  // Read without a step: the report takes effect inside the call and only callbacks wait for a
  // frame.
  EXPECT_EQ(service->bests()[0].value, 572) << "a lower score replaced the best";
  EXPECT_EQ(service->bests()[0].timestamp, kChristmasEveNoon);
  service->reportScore(easy(), 573);
  EXPECT_EQ(service->bests()[0].value, 573);
  EXPECT_EQ(service->bests()[0].timestamp, kChristmasEveNoon + 60);
  EXPECT_FALSE(service->bests()[1].hasScore) << "a score went to another leaderboard";

  bool unknownOk = true;
  LogCapture log;
  service->reportScore("LB_not_configured", 9, nullptr, [&](bool ok) { unknownOk = ok; });
  t.step();
  EXPECT_FALSE(unknownOk);
  EXPECT_TRUE(log.contains("unknown leaderboard"));
}

// Progress only rises and is capped at 100; the time of first reaching 100 is kept. For the first
// achievement 50, 100, 100, 20 ends at 100 with the original date.
TEST_F(LocalGameServiceTest, AchievementsUnlockAtFullProgressAndKeepTheirFirstDate) {
  const std::string& first = ids.achievements[0].id;
  const std::string& second = ids.achievements[1].id;
  {
    TestEngine t;
    auto service = openSignedIn(t);
    service->reportProgress(first, 50);
    AchievementState a = service->achievements()[0];
    EXPECT_FALSE(a.unlocked);
    EXPECT_DOUBLE_EQ(a.progress, 50);
    EXPECT_EQ(a.unlockedAt, 0);

    service->reportProgress(first, 100);
    // One day passes, so a moved unlock date would be visible, and the second achievement gets a
    // date distinct from the first.
    now_ += 86400;
    service->reportProgress(first, 100);  // reported again at every end of a run
    service->reportProgress(first, 20);   // progress never goes back
    a = service->achievements()[0];
    EXPECT_TRUE(a.unlocked);
    EXPECT_DOUBLE_EQ(a.progress, 100);
    EXPECT_EQ(a.unlockedAt, kChristmasEveNoon) << "a repeated report moved the unlock date";
    service->reportProgress(second, 250);  // beyond 100 counts as 100
    EXPECT_TRUE(service->achievements()[1].unlocked);
  }
  TestEngine t;
  auto service = openSignedIn(t);
  const auto all = service->achievements();
  ASSERT_EQ(all.size(), 9u);
  EXPECT_TRUE(all[0].unlocked);
  EXPECT_EQ(all[0].unlockedAt, kChristmasEveNoon);
  EXPECT_EQ(all[1].unlockedAt, kChristmasEveNoon + 86400);
  for (size_t i = 2; i < all.size(); ++i) EXPECT_FALSE(all[i].unlocked) << all[i].id;
  EXPECT_EQ(all[0].title, "Score 50") << "titles come from the configuration";
}

// Each case plants bytes that must be rejected as a whole. The service then logs it, keeps the
// bytes in a separate copy, starts with a new player and no scores, and can save again.
TEST_F(LocalGameServiceTest, DamagedFileIsMovedAsideAndTheServiceStartsEmpty) {
  // Well-formed content. Padded with spaces it is still valid JSON, so in the last case size alone
  // is the reason for rejection.
  const std::string good = R"({"format": 1, "player": {"id": "local-1"}, "leaderboards": {}, "achievements": {}})";
  struct Case {
    const char* what;
    std::string bytes;
  };
  // 9223372036854775808 is one more than the largest signed 64-bit value. The cases with progress
  // break the rules that it stays within 100 and that an unlock time goes with full progress.
  const Case cases[] = {
      {"truncated JSON", R"({"format": 1, "player": {"id": "loc)"},
      {"empty file", ""},
      {"not an object", "[1]"},
      {"unknown format", R"({"format": 2, "player": {"id": "local-1"}, "leaderboards": {}, "achievements": {}})"},
      {"no player", R"({"format": 1, "leaderboards": {}, "achievements": {}})"},
      {"player id with a path in it", R"({"format": 1, "player": {"id": "../../x"}, "leaderboards": {}, "achievements": {}})"},
      {"score as text", R"({"format": 1, "player": {"id": "p"}, "leaderboards": {"LB": {"best": "572", "at": 0}}, "achievements": {}})"},
      {"fractional score", R"({"format": 1, "player": {"id": "p"}, "leaderboards": {"LB": {"best": 57.2, "at": 0}}, "achievements": {}})"},
      {"score beyond 64 bits", R"({"format": 1, "player": {"id": "p"}, "leaderboards": {"LB": {"best": 9223372036854775808, "at": 0}}, "achievements": {}})"},
      {"progress above 100", R"({"format": 1, "player": {"id": "p"}, "leaderboards": {}, "achievements": {"A": {"progress": 150, "unlockedAt": 5}}})"},
      {"unlocked without full progress", R"({"format": 1, "player": {"id": "p"}, "leaderboards": {}, "achievements": {"A": {"progress": 50, "unlockedAt": 5}}})"},
      {"malformed identifier", R"({"format": 1, "player": {"id": "p"}, "leaderboards": {"a b": {"best": 1, "at": 0}}, "achievements": {}})"},
      {"larger than the bound", good + std::string(LocalGameService::kMaxFileBytes, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the previous case's copy; the check below expects exactly one.
    std::filesystem::remove_all(servicesDir());
    writeAll(file(), c.bytes);
    LogCapture log;
    TestEngine t;
    auto service = openSignedIn(t);
    EXPECT_TRUE(log.contains("kept as")) << "the damage must be logged";
    EXPECT_EQ(damagedCopies(servicesDir()), std::vector<std::string>{c.bytes}) << "the damaged bytes must be kept aside";
    EXPECT_NE(service->playerId(), "p");
    for (const auto& b : service->bests()) EXPECT_FALSE(b.hasScore);
    // The report is saved inside the call, so the file can be read back with no frame in between.
    service->reportScore(easy(), 10);
    auto saved = nlohmann::json::parse(readAll(file()), nullptr, false);
    ASSERT_FALSE(saved.is_discarded()) << "the fresh file is not JSON";
    EXPECT_EQ(saved["leaderboards"][easy()]["best"], 10);
  }
}

// Unlike damaged content, a file that could not be read may still be good, so it is neither moved
// nor replaced. Scores live in memory for that session.
TEST_F(LocalGameServiceTest, AFileThatCannotBeReadIsNeverWrittenOver) {
  // A directory where the file should be: it exists but cannot be read as a file.
  std::filesystem::create_directories(file() / "inside");
  LogCapture log;
  TestEngine t;
  auto service = openSignedIn(t);
  service->reportScore(easy(), 10);
  EXPECT_TRUE(std::filesystem::is_directory(file() / "inside")) << "the unreadable file was replaced or moved";
  EXPECT_TRUE(damagedCopies(servicesDir()).empty());
  EXPECT_EQ(service->bests()[0].value, 10) << "the session still plays with its scores in memory";
}

// Three runs: a score is saved, a service that does not know its leaderboard rewrites the file,
// and the full configuration finds the score again.
TEST_F(LocalGameServiceTest, ConfiguredIdsStayKnownAcrossAConfigurationWithoutThem) {
  {
    TestEngine t;
    auto service = openSignedIn(t);
    service->reportScore(easy(), 99);
  }
  {
    TestEngine t;
    // From here easy() and index 0 mean what was the second leaderboard.
    ids.leaderboards.erase(ids.leaderboards.begin());
    auto fewer = std::make_unique<LocalGameService>(LocalGameServiceSettings{.config = ids, .clock = clock()});
    t.step();
    // Needed to force a save; without it the file would stay untouched and prove nothing.
    fewer->reportScore(ids.leaderboards[0].id, 5);  // rewrites the file
  }
  TestEngine t;
  ids = config();
  auto service = openSignedIn(t);
  EXPECT_EQ(service->bests()[0].value, 99) << "an entry of a leaderboard missing from one configuration was lost";
}

// --- answers and the components that asked for them --------------------------------------

class Asker final : public Component {
 public:
  // Written by the callbacks, so a late answer would touch the destroyed component itself and not
  // just a counter in the test.
  int answers = 0;
};

TEST_F(LocalGameServiceTest, AnswerToADestroyedCallerIsDropped) {
  TestEngine t;
  auto service = openSignedIn(t);
  service->reportScore(easy(), 572);
  auto* gone = t->createObject("Gone")->addComponent<Asker>();
  auto* staying = t->createObject("Staying")->addComponent<Asker>();
  int goneCalls = 0;
  int stayingCalls = 0;
  // The callbacks touch their component the way a manager's member function would.
  service->loadScores(easy(), gone, [&goneCalls, gone](const ScoresAnswer&) { ++gone->answers, ++goneCalls; });
  service->loadScores(easy(), staying, [&stayingCalls, staying](const ScoresAnswer&) { ++staying->answers, ++stayingCalls; });
  service->reportProgress(ids.achievements[0].id, 100, gone, [&goneCalls, gone](bool) { ++gone->answers, ++goneCalls; });
  // Destroyed while both of its answers are pending. The owner passed with each request is what
  // lets the service drop them.
  Destroy(gone->gameObject());
  t.step(2);
  EXPECT_EQ(goneCalls, 0) << "a callback reached a destroyed component";
  EXPECT_EQ(stayingCalls, 1);
  EXPECT_EQ(service->pendingAnswers(), 0u);
  EXPECT_TRUE(service->achievements()[0].unlocked) << "the report itself must still count";
}

TEST_F(LocalGameServiceTest, AScoreLoadHandleGetsItsAnswerOnALaterFrameAndDropsItWhenReleased) {
  TestEngine t;
  auto service = openSignedIn(t);
  service->reportScore(easy(), 572);
  ScoreLoad kept = service->loadScores(easy());
  EXPECT_FALSE(kept.done()) << "answered inside the call";
  EXPECT_FALSE(kept.answer().ok);
  {
    // The handle is destroyed at the end of this block with its answer still due, which withdraws
    // the request.
    ScoreLoad released = service->loadScores(easy());
  }
  t.step();
  ASSERT_TRUE(kept.done());
  ASSERT_EQ(kept.answer().entries.size(), 1u);
  EXPECT_EQ(kept.answer().entries[0].value, 572);
  EXPECT_EQ(service->pendingAnswers(), 0u);
}

// The game's fetch: a routine waits for sign-in, then asks the three boards one after another.
class Fetcher final : public Component {
 public:
  GameService* service = nullptr;
  // Must not change while fetch runs, because the loop's iterators live across its waits.
  std::vector<std::string> boards;
  std::vector<int64_t> got;
  bool finished = false;
  // Each load starts only after the one before has been answered. Stopping the routine destroys
  // the load it is waiting on, and with it the pending answer.
  Routine fetch() {
    co_await WaitUntil{[this] { return service->signInCheckComplete(); }};
    for (const std::string& id : boards) {
      ScoreLoad load = service->loadScores(id);
      co_await load.wait();
      // -1 marks an empty leaderboard; the scores in this test are positive.
      got.push_back(load.answer().entries.empty() ? -1 : load.answer().entries[0].value);
    }
    finished = true;
  }
};

TEST_F(LocalGameServiceTest, ARoutineChainsTheThreeLoadsAndStoppingItDropsTheRest) {
  {
    TestEngine t;
    auto service = openSignedIn(t);
    service->reportScore(ids.leaderboards[0].id, 10);
    service->reportScore(ids.leaderboards[2].id, 30);
  }
  TestEngine t;
  t.step();
  auto service = open();  // signing in again, as at start-up
  auto* fetcher = t->createObject("Fetcher")->addComponent<Fetcher>();
  fetcher->service = service.get();
  for (const auto& l : ids.leaderboards) fetcher->boards.push_back(l.id);
  fetcher->startRoutine(fetcher->fetch());
  ASSERT_TRUE(t.stepUntil([&] { return fetcher->finished; }, 20));
  EXPECT_EQ(fetcher->got, (std::vector<int64_t>{10, -1, 30}));

  fetcher->finished = false;
  fetcher->got.clear();
  fetcher->startRoutine(fetcher->fetch());
  Destroy(fetcher->gameObject());
  t.step(5);
  EXPECT_EQ(service->pendingAnswers(), 0u);
}

TEST_F(LocalGameServiceTest, DroppingTheServiceWithAnswersPendingRunsNone) {
  TestEngine t;
  int calls = 0;
  {
    auto service = openSignedIn(t);
    service->loadScores(easy(), nullptr, [&](const ScoresAnswer&) { ++calls; });
    // Signing in again leaves a sign-in answer pending beside the load; both callbacks must vanish
    // with the service.
    service->signOut();
    service->signIn(nullptr, [&](bool) { ++calls; });
  }
  t.step(2);
  EXPECT_EQ(calls, 0);
}

TEST_F(LocalGameServiceTest, ScoresAreShownInPointsFromTenths) {
  struct Case {
    int64_t value;
    int decimals;
    const char* text;
  };
  // 5 with one decimal needs a leading zero, and 1005 with three keeps its inner zeros. The
  // smallest 64-bit value has no positive counterpart, so its sign cannot be handled by plain
  // negation.
  const Case cases[] = {
      {572, 1, "57.2"},
      {5, 1, "0.5"},
      {0, 1, "0.0"},
      {-15, 1, "-1.5"},
      {std::numeric_limits<int64_t>::min(), 1, "-922337203685477580.8"},
      {572, 0, "572"},
      {1005, 3, "1.005"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LocalGameService::formatScore(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
}

// --- the accessor ---------------------------------------------------------------------

TEST_F(LocalGameServiceTest, TheGameReachesOneLocalServicePerDataRoot) {
  GameServices::configure(config());
  TestEngine t;
  GameService& first = GameServices::get();
  EXPECT_EQ(&GameServices::get(), &first);
  t.step();
  ASSERT_TRUE(first.isSignedIn()) << "the local profile signs in at start-up";
  first.reportScore(easy(), 572);
  EXPECT_TRUE(std::filesystem::exists(file()));

  velmora::test::TempDir other;
  // Changing the root makes get() hand out a service for the new directory. The earlier reference
  // is not used past this point.
  Paths::setDataRoot(other.path());
  GameService& moved = GameServices::get();
  t.step();
  ScoresAnswer got;
  moved.loadScores(easy(), nullptr, [&](const ScoresAnswer& a) { got = a; });
  t.step();
  EXPECT_TRUE(got.ok);
  EXPECT_TRUE(got.entries.empty()) << "a new data root must not see the old root's scores";
  Paths::setDataRoot(root());
  // The restart makes get() build a service anew, so the 572 found below was read from the file.
  GameServices::restart();
  GameService& back = GameServices::get();
  t.step();
  back.loadScores(easy(), nullptr, [&](const ScoresAnswer& a) { got = a; });
  t.step();
  ASSERT_EQ(got.entries.size(), 1u);
  EXPECT_EQ(got.entries[0].value, 572);
  EXPECT_EQ(namesIn(root()), (std::vector<std::string>{"data"})) << "a file outside the data directory was written";
  GameServices::configure({});
}

}  // namespace

namespace velmora::test {
namespace {

class ServiceAddress : public GameServicesTest {
 protected:
  // The address and the stored setting outlive the fixture object; left in place they could choose
  // the service for later tests.
  void TearDown() override {
    platform::Preferences::deleteKey(platform::GameServices::kServiceURLPreference);
    platform::GameServices::setServiceURL("");
    GameServicesTest::TearDown();
  }
};

TEST_F(ServiceAddress, TheCommandLineComesFirstThenTheStoredSettingAndNeitherMeansTheLocalServiceAlone) {
  struct Case {
    const char* given;
    const char* stored;  // nullptr: no setting
    const char* chosen;
    bool problem;
  };
  // With both present the command line wins. A file address is turned down with a message and
  // leaves no address, while an empty stored setting counts as none and is no problem.
  const Case cases[] = {
      {"", nullptr, "", false},
      {"http://127.0.0.1:8080", nullptr, "http://127.0.0.1:8080", false},
      {"", "https://scores.example.org", "https://scores.example.org", false},
      {"http://127.0.0.1:8080", "https://scores.example.org", "http://127.0.0.1:8080", false},
      {"", "file:///etc/passwd", "", true},
      {"", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.given) + " / " + (c.stored ? c.stored : "(none)"));
    // Without this a case with no setting would inherit the one stored by the case before.
    platform::Preferences::deleteKey(platform::GameServices::kServiceURLPreference);
    if (c.stored) platform::Preferences::setString(platform::GameServices::kServiceURLPreference, c.stored);
    std::string problem;
    EXPECT_EQ(platform::GameServices::chooseServiceURL(c.given, &problem), c.chosen);
    EXPECT_EQ(!problem.empty(), c.problem) << problem;
  }
  platform::GameServices::install(nullptr);
  platform::GameServices::setServiceURL("");
  EXPECT_NE(dynamic_cast<platform::LocalGameService*>(&platform::GameServices::get()), nullptr)
      << "no address: the local service, as always";
  // Only the type of service is checked, so nothing has to answer at this address. The restart
  // lets go of the local service handed out above.
  platform::GameServices::setServiceURL("http://127.0.0.1:1");
  platform::GameServices::restart();
  EXPECT_NE(dynamic_cast<platform::OnlineGameService*>(&platform::GameServices::get()), nullptr);
  platform::GameServices::setServiceURL("");
  platform::GameServices::restart();
}

}  // namespace
}  // namespace velmora::test
