// The API through a real server on 127.0.0.1: players, signed requests and what is refused,
// submissions and their verification, boards, achievements, limits.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "server/crypto.h"
#include "server/postgres_cluster.h"
#include "server/server_fixture.h"
#include "server/storage_pages.h"
#include "wire/signing.h"

using velmora::test::Answer;
using velmora::test::Base64;
using velmora::test::ServerFixture;
using velmora::test::StandInRun;
using velmora::test::TestPlayer;
using nlohmann::json;

namespace {

// dump() escapes quotes and control characters, so the body is valid JSON even when the name in it
// is one the server must refuse.
std::string Name(const std::string& n) { return json{{"name", n}}.dump(); }

// Every case runs on SQLite and on a throwaway PostgreSQL cluster (skipped where its
// binaries are missing).
class ServerApi : public ::testing::TestWithParam<std::string> {
 protected:
  // The choice has to be made before a test builds its ServerFixture, which happens in the test
  // body. The cluster is asked for in the PostgreSQL cases alone, so a SQLite case never waits for
  // one to start. A skip here keeps the body from running.
  void SetUp() override {
    velmora::test::UseDatabase(GetParam());
    std::string whyNot;
    if (GetParam() == "postgresql" && !velmora::test::PostgresCluster::shared(whyNot)) GTEST_SKIP() << whyNot;
  }
  // The choice of database outlives the test, so it is put back for whatever runs next in this
  // program. GoogleTest calls this after a skipped SetUp too.
  void TearDown() override { velmora::test::UseDatabase("sqlite"); }
};

// The last argument turns the parameter into the end of the test's name, as in
// HealthAndUnknownPaths/sqlite. GoogleTest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Databases, ServerApi, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

TEST_P(ServerApi, HealthAndUnknownPaths) {
  ServerFixture f;
  const Answer health = f.get("/v1/health");
  EXPECT_EQ(health.status, 200);
  EXPECT_EQ(health.body["ok"], true);
  EXPECT_EQ(health.body["version"], velmora::server::VelmoraServer::kVersion);
  // Three kinds of path must give the same JSON answer: a route that does not exist, a known route
  // with an id nobody has, and page paths, since this fixture is given no page renderer.
  for (const char* path : {"/v1/nothing", "/v1/scores/77", "/v1/runs/77/recording", "/players/3", "/"}) {
    const Answer a = f.get(path);
    EXPECT_EQ(a.status, 404) << path;
    EXPECT_EQ(a.body["error"], "not-found") << path << " " << a.raw;
  }
}

TEST_P(ServerApi, PlayersRegisterRenameAndReadThemselves) {
  ServerFixture f;
  TestPlayer ada, bob;
  // The spaces around the name are trimmed before it is stored. The test then registers the same
  // key a second time, which must fail even though the name is a new one.
  const Answer made = f.send(ada, "POST", "/v1/players", Name("  Ada  "));
  ASSERT_EQ(made.status, 201) << made.raw;
  EXPECT_EQ(made.body["name"], "Ada");
  const int64_t id = made.body["id"];
  EXPECT_EQ(f.send(ada, "POST", "/v1/players", Name("Ada again")).body["error"], "key-taken");
  const Answer renamed = f.send(ada, "PUT", "/v1/me/name", Name("Ada L."));
  EXPECT_EQ(renamed.status, 200);
  // The extra parentheses are needed: without them the preprocessor would split the JSON at its
  // commas and see too many macro arguments.
  EXPECT_EQ(renamed.body, (json{{"id", id}, {"name", "Ada L."}}));
  const Answer me = f.send(ada, "GET", "/v1/me", "");
  EXPECT_EQ(me.body, (json{{"id", id}, {"name", "Ada L."}, {"achievements", json::array()}}));
  // Two letters are too few, while the three of Ada pass; then come a control character, 21
  // letters, a name that is a number, and bodies without a usable name, down to text that is not
  // JSON at all.
  struct Case {
    std::string body;
  } bad[] = {{Name("Al")}, {Name("a\u0007bc")}, {Name(std::string(21, 'x'))}, {R"({"name":5})"}, {"{}"}, {"[]"},
             {"not json"}};
  for (const Case& c : bad) {
    // Each body is tried both ways, as a registration by Bob, who has no account yet, and as a
    // rename by Ada, who has one. The same rule has to hold on both routes.
    EXPECT_EQ(f.send(bob, "POST", "/v1/players", c.body).body["error"], "bad-name") << c.body;
    EXPECT_EQ(f.send(ada, "PUT", "/v1/me/name", c.body).body["error"], "bad-name") << c.body;
  }
  // Had one of Bob's attempts been stored, there would be two rows. The next check does the same
  // for Ada's renames.
  EXPECT_EQ(f.rowCount("players"), 1);
  EXPECT_EQ(f.send(ada, "GET", "/v1/me", "").body["name"], "Ada L.");
  // The signature covers the path with its query, as sent.
  EXPECT_EQ(f.send(ada, "PUT", "/v1/me/name?from=settings%20menu", Name("Ada")).status, 200);
}

// Each forged or replayed request is refused with its code; nothing of it is stored, the log
// has one line for it without the body, and the server answers the next request.
TEST_P(ServerApi, ForgedStaleAndReplayedRequestsAreRefusedAndLeaveNoTrace) {
  ServerFixture f;
  TestPlayer ada, mallory, stranger;
  f.join(ada, "Ada");
  const int64_t now = f.nowSeconds();
  const std::string body = json{{"name", "SECRET-BODY-TEXT"}}.dump();
  // The signature is a real one by another key, sent under Ada's public key. The old header is
  // erased first because httplib keeps headers in a multimap, where emplace alone would leave both
  // keys in the request.
  const auto forgedBy = [&](const TestPlayer& signer) {
    httplib::Headers h = signer.sign("PUT", "/v1/me/name", body, now);
    h.erase("X-Velmora-Key");
    h.emplace("X-Velmora-Key", ada.key());
    return h;
  };
  const auto signedFor = [&](const std::string& method, const std::string& target, const std::string& signedBody,
                             int64_t time) { return ada.sign(method, target, signedBody, time); };
  const auto without = [&](const char* header) {
    httplib::Headers h = signedFor("PUT", "/v1/me/name", body, now);
    h.erase(header);
    return h;
  };
  // The same signature with its letters in upper case. The bytes it stands for are unchanged, so a
  // server that decoded it leniently would accept a second spelling of one signature.
  const auto upperCased = [&] {
    httplib::Headers h = signedFor("PUT", "/v1/me/name", body, now);
    std::string sig = h.find("X-Velmora-Signature")->second;
    for (char& c : sig) c = static_cast<char>(std::toupper(c));
    h.erase("X-Velmora-Signature");
    h.emplace("X-Velmora-Signature", sig);
    return h;
  };
  // This nonce is spent on a request that succeeds. The later case signs a different body with it,
  // correctly and in time, so the nonce is the one thing left to refuse.
  const std::string usedNonce = velmora::wire::RandomHex(16);
  ASSERT_EQ(f.sendWithHeaders("PUT", "/v1/me/name", Name("Ada"), ada.sign("PUT", "/v1/me/name", Name("Ada"), now, usedNonce))
                .status,
            200);
  // Counted after the request that succeeded, so from here on the number must not grow.
  const int64_t nonces = f.rowCount("nonces");
  // Each case is sent as the same PUT with the same body, and only the headers differ. A case such
  // as a changed path therefore signs one target and sends another. The late, early, reused and
  // unknown-key cases carry correct signatures, which shows that each is refused for its own
  // reason.
  struct Case {
    const char* what;
    httplib::Headers headers;
    int status;
    const char* code;
  } cases[] = {
      {"signed by another key", forgedBy(mallory), 401, "bad-signature"},
      {"body changed after signing", signedFor("PUT", "/v1/me/name", Name("Ada"), now), 401, "bad-signature"},
      {"path changed after signing", signedFor("PUT", "/v1/me/name?x=1", body, now), 401, "bad-signature"},
      {"method changed after signing", signedFor("POST", "/v1/me/name", body, now), 401, "bad-signature"},
      {"no signature", without("X-Velmora-Signature"), 401, "bad-signature"},
      {"no nonce", without("X-Velmora-Nonce"), 401, "bad-signature"},
      {"upper-case hex", upperCased(), 401, "bad-signature"},
      {"five minutes and a second late", signedFor("PUT", "/v1/me/name", body, now - 301), 401, "stale-time"},
      {"five minutes and a second early", signedFor("PUT", "/v1/me/name", body, now + 301), 401, "stale-time"},
      {"a nonce used before", ada.sign("PUT", "/v1/me/name", body, now, usedNonce), 401, "reused-nonce"},
      {"a key nobody registered", stranger.sign("PUT", "/v1/me/name", body, now), 401, "unknown-player"},
  };
  for (const Case& c : cases) {
    // The log is compared by length around each request, so a refusal that logged nothing, or
    // logged twice, fails for the case that caused it.
    const size_t linesBefore = f.logLines().size();
    const Answer a = f.sendWithHeaders("PUT", "/v1/me/name", body, c.headers);
    EXPECT_EQ(a.status, c.status) << c.what;
    EXPECT_EQ(a.body["error"], c.code) << c.what << ": " << a.raw;
    EXPECT_TRUE(a.body["message"].is_string()) << c.what;
    const auto lines = f.logLines();
    ASSERT_EQ(lines.size(), linesBefore + 1) << c.what;
    EXPECT_NE(lines.back().find(std::string("refused ") + std::to_string(c.status) + " " + c.code), std::string::npos)
        << lines.back();
    // The marker is in the body of every case, so finding it would mean that a player's data
    // reached the log.
    EXPECT_EQ(lines.back().find("SECRET-BODY-TEXT"), std::string::npos) << lines.back();
  }
  EXPECT_EQ(f.rowCount("nonces"), nonces);
  EXPECT_EQ(f.rowCount("players"), 1);
  // The refused requests all tried to rename Ada, so her old name shows that none of them took
  // effect.
  EXPECT_EQ(f.send(ada, "GET", "/v1/me", "").body["name"], "Ada");
  // Inside the window the time may be off either way.
  EXPECT_EQ(f.send(ada, "GET", "/v1/me", "", now - 300).status, 200);
  // Exactly 300 seconds is still accepted on either side, and the cases above are refused at 301,
  // so the limit itself belongs to the window.
  EXPECT_EQ(f.send(ada, "GET", "/v1/me", "", now + 300).status, 200);
}

TEST_P(ServerApi, MalformedAndOversizedSubmissionsAreRefusedAndNothingIsStored) {
  ServerFixture f;
  TestPlayer ada;
  f.join(ada, "Ada");
  const std::string rec = Base64(StandInRun(572));
  const std::string big(300 * 1024, 'A');  // decodes to 225 KiB... of 'A's: padded past the cap below
  // The two size cases meet different limits. 360 KiB of base64 decodes to 270 KiB, over the
  // recording's 256 but in a body still under 512; the doubled text makes a body of 600 KiB, which
  // is too large before its recording matters. The other cases each spoil one field of an
  // otherwise good submission, or the JSON itself.
  struct Case {
    const char* what;
    std::string body;
    int status;
    const char* code;
  } cases[] = {
      {"not JSON", "{\"board\":", 400, "bad-body"},
      {"not an object", "[1,2]", 400, "bad-body"},
      {"no board", json{{"scoreTenths", 572}, {"recording", rec}}.dump(), 400, "bad-board"},
      {"unknown board", json{{"board", "insane"}, {"scoreTenths", 572}, {"recording", rec}}.dump(), 400, "bad-board"},
      {"score as text", json{{"board", "normal"}, {"scoreTenths", "572"}, {"recording", rec}}.dump(), 400, "bad-body"},
      {"score with a fraction", json{{"board", "normal"}, {"scoreTenths", 57.2}, {"recording", rec}}.dump(), 400,
       "bad-body"},
      {"negative score", json{{"board", "normal"}, {"scoreTenths", -1}, {"recording", rec}}.dump(), 400, "bad-body"},
      {"no recording", json{{"board", "normal"}, {"scoreTenths", 572}}.dump(), 400, "bad-body"},
      {"recording not base64", json{{"board", "normal"}, {"scoreTenths", 572}, {"recording", "%%%%"}}.dump(), 400,
       "bad-body"},
      {"empty recording", json{{"board", "normal"}, {"scoreTenths", 572}, {"recording", ""}}.dump(), 400, "bad-body"},
      {"ticket not hex", json{{"board", "normal"}, {"scoreTenths", 572}, {"recording", rec}, {"ticket", "x"}}.dump(),
       400, "bad-body"},
      {"unknown ticket",
       json{{"board", "normal"}, {"scoreTenths", 572}, {"recording", rec}, {"ticket", std::string(32, 'a')}}.dump(),
       400, "bad-ticket"},
      {"recording over 256 KiB",
       json{{"board", "normal"}, {"scoreTenths", 572}, {"recording", std::string(360 * 1024, 'A')}}.dump(), 413,
       "too-large"},
      {"body over 512 KiB",
       json{{"board", "normal"}, {"scoreTenths", 572}, {"recording", big + big}}.dump(), 413, "too-large"},
  };
  for (const Case& c : cases) {
    const Answer a = f.send(ada, "POST", "/v1/scores", c.body);
    EXPECT_EQ(a.status, c.status) << c.what << ": " << a.raw;
    // value() gives an empty string when the answer has no code, so the check fails with the raw
    // answer printed.
    EXPECT_EQ(a.body.value("error", ""), c.code) << c.what << ": " << a.raw;
  }
  // A submission becomes a run and a job for the verifier, so both tables must still be empty.
  EXPECT_EQ(f.rowCount("runs"), 0);
  EXPECT_EQ(f.rowCount("jobs"), 0);
  EXPECT_EQ(f.get("/v1/health").status, 200);
}

// A client that sends half a request and stops holds one connection; the others are served.
TEST_P(ServerApi, SlowClientsDoNotStopTheServer) {
  ServerFixture f;
  std::vector<int> sockets;
  for (int i = 0; i < 3; ++i) {
    // Raw sockets, because an HTTP client would send the whole request. The headers promise 100000
    // bytes and 9 follow, so the server is left waiting for the rest.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(f.port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string half = "POST /v1/scores HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\n{\"board\":";
    ASSERT_EQ(write(s, half.data(), half.size()), static_cast<ssize_t>(half.size()));
    sockets.push_back(s);
  }
  // The three sockets stay open through these requests and the registration after them, which also
  // needs the database. They are closed only once both have been answered.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(f.get("/v1/health").status, 200) << i;
  TestPlayer ada;
  EXPECT_EQ(f.join(ada, "Ada") > 0, true);
  for (int s : sockets) close(s);
  EXPECT_EQ(f.rowCount("runs"), 0);
}

TEST_P(ServerApi, TimedRunIsVerifiedListedAndItsRecordingServed) {
  ServerFixture f;
  TestPlayer ada;
  const int64_t id = f.join(ada, "Ada");
  // The ticket is issued by the server, and its clock decides how long the run took: from this
  // call to the submission, here 30.4 s.
  const std::string ticket = f.ticket(ada);
  ASSERT_EQ(ticket.size(), 32u);
  f.manualClock()->advanceMs(30'400);
  // A minute in the menu before the run: the ticket times only the run's own 30 s.
  const std::string recording = StandInRun(572, "normal", 90, "powerups 4\nrun 30\n");
  const int64_t run = f.submit(ada, "normal", 572, recording, ticket);
  ASSERT_GT(run, 0);
  // Verification happens when the test calls verify(), not in the background, so the pending state
  // can be seen first. The call returns how many runs it dealt with.
  EXPECT_EQ(f.run(run)["state"], "pending");
  EXPECT_EQ(f.get("/v1/runs/" + std::to_string(run) + "/recording").status, 404) << "not before it is accepted";
  EXPECT_EQ(f.verify(), 1);
  EXPECT_EQ(f.run(run), (json{{"id", run}, {"state", "accepted"}, {"reason", ""}, {"board", "normal"},
                              {"scoreTenths", 572}, {"offline", false}, {"pilot", false}}));
  // A timed run accepted just now belongs to all three periods. Naming the player in the query
  // adds their own rank and best to the answer.
  for (const char* period : {"all", "week", "day"}) {
    const Answer board = f.get(std::string("/v1/boards/normal?period=") + period + "&player=" + std::to_string(id));
    ASSERT_EQ(board.status, 200) << period;
    ASSERT_EQ(board.body["entries"].size(), 1u) << period;
    const json entry = board.body["entries"][0];
    EXPECT_EQ(entry["rank"], 1);
    EXPECT_EQ(entry["playerId"], id);
    EXPECT_EQ(entry["name"], "Ada");
    EXPECT_EQ(entry["scoreTenths"], 572);
    EXPECT_EQ(entry["runId"], run);
    EXPECT_EQ(entry["offline"], false);
    // The manual clock has not moved since the run was accepted, so the two times are equal to the
    // second.
    EXPECT_EQ(entry["at"], f.nowSeconds());
    EXPECT_EQ(board.body["player"], (json{{"rank", 1}, {"scoreTenths", 572}})) << period;
    EXPECT_EQ(board.body["period"], period);
    EXPECT_EQ(board.body["pilot"], false);
  }
  EXPECT_EQ(f.get("/v1/boards/hard").body["entries"].size(), 0u);
  EXPECT_EQ(f.get("/v1/boards/normal?pilot=true").body["entries"].size(), 0u);
  const Answer download = f.get("/v1/runs/" + std::to_string(run) + "/recording");
  EXPECT_EQ(download.status, 200);
  // Compared byte for byte with what was submitted: the recording must survive its trip through
  // base64 and the database unchanged.
  EXPECT_EQ(download.raw, recording);
  // A Normal best of 57.2 earns the first score achievement on its own.
  EXPECT_EQ(f.send(ada, "GET", "/v1/me", "").body["achievements"], (json{"achievement_score_50"}));
  // The player can still get a new ticket. What is refused next is the old one, already used by
  // the accepted run.
  EXPECT_EQ(f.ticket(ada).size(), 32u);
  EXPECT_EQ(f.submit(ada, "normal", 572, recording, ticket), -1) << "a ticket times one run only";
}

TEST_P(ServerApi, EditedForeignAndMistimedRunsAreRejectedWithTheirReasonAndNeverListed) {
  ServerFixture f;
  TestPlayer ada, bob;
  f.join(ada, "Ada");
  f.join(bob, "Bob");
  struct Case {
    const char* what;
    // The score sent with the submission, in tenths. It can differ from what the replay finds: 900
    // against 572 is refused although the recording itself is sound.
    int64_t submitted;
    std::string recording;
    // Compared with the recording's own time: 30 recorded seconds are too slow over 75 real ones
    // and too fast over 4. In the case with a long menu wait the run's 30 s count, not the 200 s
    // recorded, or 75 would look too fast instead of too slow.
    double realSeconds;  // between the ticket and the submission
    // The colon in the last case matters: without it, a count such as 10 would also contain the
    // words for 0 descriptors.
    const char* reasonHas;
  } cases[] = {
      {"score edited in the submission", 900, StandInRun(572), 30, "not the replay's"},
      {"inputs edited in the recording", 900, StandInRun(572, "normal", 30, "claimed 900\n"), 30, "differs"},
      {"a hard run on the normal board", 572, StandInRun(572, "hard"), 30, "hard run"},
      {"slowed down", 572, StandInRun(572, "normal", 30), 75, "slowed down"},
      {"fast-forwarded", 572, StandInRun(572, "normal", 30), 4, "fast-forwarded"},
      {"slowed down after a long wait in the menu", 572, StandInRun(572, "normal", 200, "run 30\n"), 75, "slowed down"},
      {"cannot be verified here", 572, StandInRun(572, "normal", 30, "result cannot-verify\n"), 30, "cannot be verified"},
      {"the verifier crashes", 572, StandInRun(572, "normal", 30, "behave crash\n"), 30, "verifier crashed"},
      {"the verifier writes nonsense", 572, StandInRun(572, "normal", 30, "behave garbage\n"), 30, "malformed"},
      {"the verifier writes nothing", 572, StandInRun(572, "normal", 30, "behave silent\n"), 30, "no report"},
      {"the replay gets none of the server's files", 572, StandInRun(572, "normal", 30, "behave descriptors\n"), 30,
       ": 0 descriptors open"},
  };
  for (const Case& c : cases) {
    const std::string ticket = f.ticket(ada);
    // The clock moves between the ticket and the submission, since that span is the one the server
    // measures.
    f.manualClock()->advanceMs(static_cast<int64_t>(c.realSeconds * 1000));
    const int64_t run = f.submit(ada, "normal", c.submitted, c.recording, ticket);
    ASSERT_GT(run, 0) << c.what;
    EXPECT_EQ(f.verify(), 1) << c.what;
    const json state = f.run(run);
    EXPECT_EQ(state["state"], "rejected") << c.what;
    EXPECT_NE(state["reason"].get<std::string>().find(c.reasonHas), std::string::npos) << c.what << ": " << state;
    // A rejected run keeps its recording private, just as a pending one does.
    EXPECT_EQ(f.get("/v1/runs/" + std::to_string(run) + "/recording").status, 404) << c.what;
  }
  // Another player's ticket, and one of another board, time nothing.
  const std::string bobs = f.ticket(bob);
  // These are refused on submission and never become runs: submit() returns -1, so there is
  // nothing to verify.
  EXPECT_EQ(f.submit(ada, "normal", 572, StandInRun(572), bobs), -1);
  const std::string hard = f.ticket(ada, "hard");
  // The player is right and the board is wrong: a ticket is bound to both.
  EXPECT_EQ(f.submit(ada, "normal", 572, StandInRun(572), hard), -1);
  for (const char* period : {"all", "week", "day"})
    EXPECT_EQ(f.get(std::string("/v1/boards/normal?period=") + period).body["entries"].size(), 0u) << period;
  // Looking at the table itself catches a best that was stored but left off the boards.
  EXPECT_EQ(f.rowCount("bests"), 0);
}

TEST_P(ServerApi, VerifiersThatHangOrSpinAreStoppedAndTheRunRejected) {
  velmora::server::ServerSettings settings;
  // A hanging verifier sleeps and uses almost no CPU time, so the wall clock is the limit that
  // ends it. No ticket is taken, so the time check plays no part in the reason.
  settings.verifier.wallSeconds = 0.5;  // the child never finishes, whatever the machine's speed
  settings.verifier.cpuSeconds = 1;
  ServerFixture f(settings);
  TestPlayer ada;
  f.join(ada, "Ada");
  const int64_t hang = f.submit(ada, "normal", 572, StandInRun(572, "normal", 30, "behave hang\n"));
  EXPECT_EQ(f.verify(), 1);
  EXPECT_EQ(f.run(hang)["state"], "rejected");
  EXPECT_EQ(f.run(hang)["reason"], "verifier timed out");
}

TEST_P(ServerApi, VerifierThatSpinsRunsOutOfCpuTime) {
  velmora::server::ServerSettings settings;
  // The reverse of the test above: the child never sleeps, and with 600 s of wall time its one
  // second of CPU runs out long before. The two limits must be told apart by their reasons.
  settings.verifier.wallSeconds = 600;  // the CPU limit ends it first
  settings.verifier.cpuSeconds = 1;
  ServerFixture f(settings);
  TestPlayer ada;
  f.join(ada, "Ada");
  const int64_t spin = f.submit(ada, "normal", 572, StandInRun(572, "normal", 30, "behave spin\n"));
  EXPECT_EQ(f.verify(), 1);
  EXPECT_EQ(f.run(spin)["reason"], "verifier ran out of CPU time");
}

TEST_P(ServerApi, OfflineRunsOnlyOnTheAllTimeBoardAndPilotRunsOnlyOnThePilots) {
  ServerFixture f;
  TestPlayer ada, bob;
  const int64_t adaId = f.join(ada, "Ada");
  f.join(bob, "Bob");
  // A submission without a ticket counts as offline, because the server has no start time of its
  // own for it.
  const int64_t offline = f.submit(ada, "normal", 800, StandInRun(800));
  const std::string ticket = f.ticket(bob);
  f.manualClock()->advanceMs(30'000);
  // Bob's 150.0 would beat Ada's 80.0, so a pilot run that leaked onto the players' board would
  // show up as a second entry in the list below. It has a ticket, which is why it appears in the
  // week and the day of the pilots' board.
  const int64_t pilot = f.submit(bob, "normal", 1500, StandInRun(1500, "normal", 30, "pilot 1\n"), ticket);
  EXPECT_EQ(f.verify(), 2);
  EXPECT_EQ(f.run(offline)["offline"], true);
  EXPECT_EQ(f.run(offline)["state"], "accepted");
  EXPECT_EQ(f.run(pilot)["pilot"], true);
  const json all = f.get("/v1/boards/normal?period=all").body["entries"];
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0]["playerId"], adaId);
  EXPECT_EQ(all[0]["offline"], true);
  EXPECT_EQ(f.get("/v1/boards/normal?period=week").body["entries"].size(), 0u);
  EXPECT_EQ(f.get("/v1/boards/normal?period=day").body["entries"].size(), 0u);
  for (const char* period : {"all", "week", "day"}) {
    const json pilots = f.get(std::string("/v1/boards/normal?pilot=true&period=") + period).body;
    ASSERT_EQ(pilots["entries"].size(), 1u) << period;
    EXPECT_EQ(pilots["entries"][0]["scoreTenths"], 1500);
    EXPECT_EQ(pilots["pilot"], true);
  }
  // The pilot's flight earns its player nothing.
  EXPECT_EQ(f.send(bob, "GET", "/v1/me", "").body["achievements"], json::array());
}

// Five players on one board: best runs only, ties to the earlier run, the week and the day of
// each run's acceptance, limits, and the entries around a player.
TEST_P(ServerApi, BoardsRankBestsByPeriodAndShowTheNeighbours) {
  velmora::server::ServerSettings settings;
  // The helper below submits at the very moment it gets the ticket, which the time check would
  // reject as fast-forwarded. Tickets are still taken, because runs without one would miss the
  // week and day boards.
  settings.timeCheck = false;
  ServerFixture f(settings);
  std::vector<TestPlayer> players(12);
  std::vector<int64_t> ids;
  for (size_t i = 0; i < players.size(); ++i) ids.push_back(f.join(players[i], "Player " + std::to_string(i)));
  // Verifies each run at once and then moves the clock on by a second, so that acceptance times
  // differ and follow the order of the calls. The rule for ties depends on that.
  const auto play = [&](size_t who, int64_t score) {
    const std::string ticket = f.ticket(players[who]);
    const int64_t run = f.submit(players[who], "normal", score, StandInRun(score), ticket);
    EXPECT_EQ(f.verify(), 1);
    EXPECT_EQ(f.run(run)["state"], "accepted");
    f.manualClock()->advanceMs(1000);
    return run;
  };
  // Last week (Wednesday noon minus 7 days), then today.
  f.manualClock()->advanceMs(-7 * 86'400'000LL);
  // The highest score of all, but a week old: it has to lead the all-time board and be missing
  // from the week's.
  play(0, 2000);
  f.manualClock()->advanceMs(7 * 86'400'000LL);
  play(1, 900);
  play(2, 900);  // ties with 1, later
  play(1, 700);  // worse: 1 keeps 900
  // Players 3 to 11 get 305 to 1105, in steps of 100. Together with the earlier runs the full
  // order is 0, 11, 10, 9, 1, 2, 8, 7, 6, 5, 4, 3.
  for (size_t i = 3; i < players.size(); ++i) play(i, 100 * static_cast<int64_t>(i) + 5);
  const auto names = [&](const std::string& query) {
    std::vector<std::string> out;
    const Answer a = f.get("/v1/boards/normal?" + query);
    for (const json& e : a.body["entries"]) out.push_back(e["name"]);
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(names("period=all&limit=4"), (V{"Player 0", "Player 11", "Player 10", "Player 9"}));
  EXPECT_EQ(names("period=week&limit=3"), (V{"Player 11", "Player 10", "Player 9"}));
  // 900 (1, earlier) before 900 (2); 805 is Player 8.
  EXPECT_EQ(names("period=week&limit=6"), (V{"Player 11", "Player 10", "Player 9", "Player 1", "Player 2", "Player 8"}));
  // Twelve players have a best, so ten names come from the default limit and not from a lack of
  // entries.
  EXPECT_EQ(names("period=all").size(), 10u) << "the default limit";
  EXPECT_EQ(names("period=all&limit=100").size(), 12u);
  // Tomorrow's board is empty.
  f.manualClock()->advanceMs(86'400'000LL);
  EXPECT_EQ(names("period=day").size(), 0u);
  // A day later the week is still the same one. Eleven names are left because Player 0 played the
  // week before.
  EXPECT_EQ(names("period=week&limit=100").size(), 11u);
  f.manualClock()->advanceMs(-86'400'000LL);

  // Player 1 is fifth, so only four entries exist above. The five below are not extended to make
  // up for the missing one.
  const json around = f.get("/v1/boards/normal?period=all&player=" + std::to_string(ids[1])).body;
  EXPECT_EQ(around["player"], (json{{"rank", 5}, {"scoreTenths", 900}}));
  std::vector<std::pair<int64_t, std::string>> got;
  for (const json& e : around["around"]) got.emplace_back(e["rank"], e["name"]);
  EXPECT_EQ(around["around"].size(), 10u) << "four above, the player, five below";
  const std::vector<std::pair<int64_t, std::string>> want{
      {1, "Player 0"}, {2, "Player 11"}, {3, "Player 10"}, {4, "Player 9"}, {5, "Player 1"}, {6, "Player 2"},
      {7, "Player 8"}, {8, "Player 7"},  {9, "Player 6"},  {10, "Player 5"}};
  EXPECT_EQ(got, want);
  // Player 8 is seventh, with ranks 2 to 6 above and 8 to 12 below, so both sides are full and the
  // player stands at index 5.
  const json middle = f.get("/v1/boards/normal?period=all&player=" + std::to_string(ids[8])).body["around"];
  ASSERT_EQ(middle.size(), 11u) << "five above, the player, five below";
  EXPECT_EQ(middle[0]["rank"], 2);
  EXPECT_EQ(middle[5]["name"], "Player 8");
  EXPECT_EQ(middle[10]["rank"], 12);
  const json last = f.get("/v1/boards/normal?period=all&player=" + std::to_string(ids[3])).body;
  EXPECT_EQ(last["player"]["rank"], 12);
  EXPECT_EQ(last["around"].size(), 6u) << "five above, none below";
  // A number that belongs to nobody is a valid question with an empty answer. The text x in the
  // cases below is a bad query.
  EXPECT_EQ(f.get("/v1/boards/normal?player=999").body["player"], nullptr);
  EXPECT_EQ(f.get("/v1/boards/normal?player=999").body["around"], json::array());
  // Limits of 0 and 101 lie just outside the range; 100 was accepted above. The unknown board has
  // a code of its own, apart from the faults in the query.
  struct Bad {
    const char* query;
    const char* code;
  } bad[] = {{"/v1/boards/normal?limit=0", "bad-query"},    {"/v1/boards/normal?limit=101", "bad-query"},
             {"/v1/boards/normal?limit=-3", "bad-query"},   {"/v1/boards/normal?limit=ten", "bad-query"},
             {"/v1/boards/normal?period=year", "bad-query"}, {"/v1/boards/normal?pilot=yes", "bad-query"},
             {"/v1/boards/normal?player=x", "bad-query"},   {"/v1/boards/insane", "bad-board"}};
  for (const Bad& b : bad) {
    const Answer a = f.get(b.query);
    EXPECT_EQ(a.status, 400) << b.query;
    EXPECT_EQ(a.body["error"], b.code) << b.query;
  }
}

TEST_P(ServerApi, AchievementsUnlockOnlyWhenAcceptedRunsReachThem) {
  velmora::server::ServerSettings settings;
  settings.timeCheck = false;
  ServerFixture f(settings);
  TestPlayer ada;
  f.join(ada, "Ada");
  const auto unlock = [&](const std::string& id) {
    return f.send(ada, "POST", "/v1/achievements", json{{"id", id}}.dump());
  };
  // A known achievement that is not reached and a name that does not exist get different codes, so
  // a client can tell too early from wrong.
  EXPECT_EQ(unlock("achievement_score_50").body["error"], "not-earned");
  EXPECT_EQ(unlock("achievement_made_up").body["error"], "bad-body");
  // A hard 300 is no Normal score; a rejected Normal 500 counts for nothing.
  f.submit(ada, "hard", 3000, StandInRun(3000, "hard"));
  // The recording replays to 400.0, which would be enough for the achievement, but it does not
  // match the 500.0 submitted. The run is rejected whole, and its real score does not count
  // either.
  f.submit(ada, "normal", 5000, StandInRun(4000));
  // One tenth short of 50.0, yet accepted, and its 60 power-ups earn the pickup achievement. An
  // accepted run can thus unlock one and miss the other.
  f.submit(ada, "normal", 499, StandInRun(499, "normal", 30, "powerups 60\n"));
  EXPECT_EQ(f.verify(), 3);
  EXPECT_EQ(unlock("achievement_score_50").status, 409);
  const Answer picked = unlock("achievement_pickup_50_collectibles");
  EXPECT_EQ(picked.status, 200);
  EXPECT_EQ(picked.body, (json{{"id", "achievement_pickup_50_collectibles"}, {"unlocked", true}}));
  // Exactly 50.0, so reaching the mark is enough. None of these runs has a ticket, which shows
  // that offline runs earn achievements as well.
  f.submit(ada, "normal", 500, StandInRun(500));
  EXPECT_EQ(f.verify(), 1);
  EXPECT_EQ(unlock("achievement_score_50").status, 200);
  EXPECT_EQ(unlock("achievement_score_100").status, 409);
  // The pickup achievement was earned first but is listed second: the order of the list is not the
  // order of earning.
  EXPECT_EQ(f.send(ada, "GET", "/v1/me", "").body["achievements"],
            (json{"achievement_score_50", "achievement_pickup_50_collectibles"}));
}

TEST_P(ServerApi, RateLimitsByKeyAndByAddressAnswer429AndStoreNothing) {
  velmora::server::ServerSettings settings;
  // Six a minute is one request every 10 s, with up to three saved up. The manual clock stands
  // still between requests, so nothing is refilled until the test moves it.
  settings.keyPerMinute = 6;
  settings.keyBurst = 3;
  ServerFixture f(settings);
  TestPlayer ada, bob;
  f.join(ada, "Ada");  // one of Ada's three
  f.join(bob, "Bob");
  EXPECT_EQ(f.send(ada, "GET", "/v1/me", "").status, 200);
  EXPECT_EQ(f.send(ada, "GET", "/v1/me", "").status, 200);
  // Three requests have used up Ada's budget, so the next one is refused. Its nonce must not be
  // stored, and the unchanged count shows that the limit is applied before that step.
  const int64_t nonces = f.rowCount("nonces");
  const Answer limited = f.send(ada, "POST", "/v1/scores", json{{"board", "normal"}, {"scoreTenths", 1},
                                                                {"recording", Base64(StandInRun(1))}}.dump());
  EXPECT_EQ(limited.status, 429);
  EXPECT_EQ(limited.body["error"], "rate-limited");
  // The time until the next request is due at six a minute, in seconds.
  EXPECT_EQ(limited.retryAfter, "10");
  EXPECT_EQ(f.rowCount("nonces"), nonces);
  EXPECT_EQ(f.rowCount("runs"), 0);
  EXPECT_EQ(f.send(bob, "GET", "/v1/me", "").status, 200) << "another key has its own budget";
  // Just enough time for one request, which the next line spends.
  f.manualClock()->advanceMs(10'000);
  EXPECT_EQ(f.send(ada, "GET", "/v1/me", "").status, 200);

  // Submissions (each costs a replay) and registrations (each a row) have budgets of their own.
  velmora::server::ServerSettings costly;
  costly.submitPerMinute = 2;
  costly.submitBurst = 2;
  costly.registerPerMinute = 1;
  costly.registerBurst = 2;
  ServerFixture h(costly);
  TestPlayer one, two, three;
  h.join(one, "One");
  h.join(two, "Two");
  // Each of the three registrations has a key of its own, so the budget they share cannot be
  // counted by key. At one a minute the next is due in 60 s.
  const Answer third = h.send(three, "POST", "/v1/players", Name("Three"));
  EXPECT_EQ(third.status, 429);
  EXPECT_EQ(third.retryAfter, "60");
  EXPECT_EQ(h.rowCount("players"), 2);
  EXPECT_GT(h.submit(one, "normal", 1, StandInRun(1)), 0);
  EXPECT_GT(h.submit(one, "normal", 2, StandInRun(2)), 0);
  const int64_t noncesBefore = h.rowCount("nonces");
  // Refused by the submission budget, although the key's general budget still has room, as the
  // read further down shows.
  EXPECT_EQ(h.submit(one, "normal", 3, StandInRun(3)), -1);
  EXPECT_EQ(h.rowCount("runs"), 2);
  EXPECT_EQ(h.rowCount("nonces"), noncesBefore);
  EXPECT_GT(h.submit(two, "normal", 3, StandInRun(3)), 0) << "another key's budget";
  EXPECT_EQ(h.send(one, "GET", "/v1/me", "").status, 200) << "reads are not submissions";

  velmora::server::ServerSettings strict;
  strict.addressPerMinute = 60;
  strict.addressBurst = 5;
  ServerFixture g(strict);
  // Health requests are unsigned, so there is no key to count them by and the address is what runs
  // out. At 60 a minute, one comes back each second.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(g.get("/v1/health").status, 200) << i;
  const Answer blocked = g.get("/v1/health");
  EXPECT_EQ(blocked.status, 429);
  EXPECT_EQ(blocked.retryAfter, "1");
  g.manualClock()->advanceMs(1000);
  EXPECT_EQ(g.get("/v1/health").status, 200);
}

TEST_P(ServerApi, PagesShowTheStoredBoardsAndPlayers) {
  ServerFixture f;
  TestPlayer ada, bob;
  // The name holds markup that the API stores as it is. The pages have to turn it into text when
  // they show it.
  const int64_t adaId = f.join(ada, "Ada <b>");
  f.join(bob, "Bob");
  f.submit(ada, "normal", 572, StandInRun(572));
  f.submit(bob, "normal", 901, StandInRun(901));
  f.submit(bob, "hard", 4321, StandInRun(4321, "hard"));
  ASSERT_EQ(f.verify(), 3);
  // The renderer is called directly here, without HTTP, on the storage the fixture's server has
  // filled.
  const velmora::server::PageRenderer pages = velmora::server::StoragePages(f.storage(), *f.manualClock());

  const velmora::server::PageAnswer board = pages("/boards/normal/all");
  ASSERT_EQ(board.status, 200);
  const size_t bobAt = board.body.find("Bob"), adaAt = board.body.find("Ada &lt;b&gt;");
  ASSERT_NE(bobAt, std::string::npos);
  ASSERT_NE(adaAt, std::string::npos);
  // Bob's 90.1 beats Ada's 57.2 although Ada submitted first, so the order comes from the scores.
  EXPECT_LT(bobAt, adaAt) << "best first";
  EXPECT_NE(board.body.find("90.1"), std::string::npos);
  EXPECT_NE(board.body.find("57.2"), std::string::npos);
  EXPECT_EQ(board.body.find("Ada <b>"), std::string::npos) << "names are escaped";

  const velmora::server::PageAnswer player = pages("/players/" + std::to_string(adaId));
  ASSERT_EQ(player.status, 200);
  EXPECT_NE(player.body.find("57.2"), std::string::npos);
  // Bob's hard run is in the same database, so its score on Ada's page would mean that the runs
  // are not filtered by player.
  EXPECT_EQ(player.body.find("432.1"), std::string::npos) << "another player's run";
  EXPECT_EQ(pages("/players/999999").status, 404);
  EXPECT_NE(pages("/").body.find("Bob"), std::string::npos) << "the index lists the leaders";
}

TEST_P(ServerApi, PagesComeFromTheRendererItIsGiven) {
  velmora::server::ServerSettings settings;
  // The server hands the path to this function and sends back the status, headers and body it
  // returns. For the two known paths the status is left at its default, which the cases below
  // expect to be 200.
  settings.pages = [](const std::string& path) {
    velmora::server::PageAnswer a;
    a.headers.emplace_back("Content-Security-Policy", "default-src 'none'");
    // Each page carries its path in the title, so the test can see that the path arrived whole,
    // with all its parts.
    if (path == "/" || path == "/boards/normal/week/pilot") {
      a.body = "<!doctype html><title>" + path + "</title>";
    } else {
      a.status = 404;
      a.body = "<!doctype html><title>Not found</title>";
    }
    return a;
  };
  ServerFixture f(settings);
  struct Case {
    const char* path;
    int status;
    const char* body;
  } cases[] = {
      {"/", 200, "<!doctype html><title>/</title>"},
      {"/boards/normal/week/pilot", 200, "<!doctype html><title>/boards/normal/week/pilot</title>"},
      {"/players/12", 404, "<!doctype html><title>Not found</title>"},
  };
  for (const Case& c : cases) {
    // A plain HTTP client, because the bodies here are HTML and not the JSON of the API's answers.
    httplib::Client client("127.0.0.1", f.port());
    const auto got = client.Get(c.path);
    ASSERT_TRUE(got) << c.path;
    EXPECT_EQ(got->status, c.status) << c.path;
    EXPECT_EQ(got->body, c.body) << c.path;
    // The function above sets no content type, so this one is the server's own. The policy header
    // on the next line is passed through from it.
    EXPECT_EQ(got->get_header_value("Content-Type"), "text/html; charset=utf-8") << c.path;
    EXPECT_EQ(got->get_header_value("Content-Security-Policy"), "default-src 'none'") << c.path;
  }
  // The API keeps its own answers, also for paths it does not know.
  EXPECT_EQ(f.get("/v1/health").status, 200);
  // Had this path reached the renderer, the answer would be its HTML page and not a JSON error.
  EXPECT_EQ(f.get("/v1/nothing").body["error"], "not-found");
}

// One run timed by the real clock with the check on: the "run" is the time the test waits.
TEST_P(ServerApi, RealTimeRunWithTheTimeCheckOnIsAccepted) {
  // The system clock replaces the manual one, so the time between ticket and submission really
  // passes.
  ServerFixture f({}, std::make_unique<velmora::server::SystemClock>());
  TestPlayer ada;
  f.join(ada, "Ada");
  const std::string ticket = f.ticket(ada);
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  // A sleep may last longer than asked, so the recording states the time measured and not the 1.5
  // s intended. On a slow machine both sides of the server's comparison grow together.
  const double played = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const int64_t run = f.submit(ada, "normal", 572, StandInRun(572, "normal", played), ticket);
  EXPECT_EQ(f.verify(), 1);
  EXPECT_EQ(f.run(run)["state"], "accepted") << f.run(run);
  EXPECT_EQ(f.get("/v1/boards/normal?period=day").body["entries"].size(), 1u);
}

}  // namespace
