// The server with the game itself as its verifier, on recordings the game made: each is
// accepted with the score it claims, and refused with any other score or cut short. The game
// and its recording are this build's (a headless autoplay session keeps its best run), or
// VELMORA_SERVER_GAME names another game and VELMORA_SERVER_RUNS a folder of its .vmrun files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "server/server_fixture.h"
#include "server/verifier.h"
#include "support/child_process.h"
#include "support/test_engine.h"
#include "support/test_files.h"

using velmora::test::ServerFixture;
using velmora::test::TestPlayer;

namespace {

TEST(ServerRealGame, RecordingsOfTheGameAreAcceptedOnlyWithTheirOwnScore) {
  const char* givenGame = std::getenv("VELMORA_SERVER_GAME");
  const char* givenRuns = std::getenv("VELMORA_SERVER_RUNS");
  const bool given = givenGame && *givenGame && givenRuns && *givenRuns;
  const std::string game = given ? givenGame : velmora::test::BuiltProgram().string();
  velmora::test::TempDir played;
  std::filesystem::path runs = given ? std::filesystem::path(givenRuns) : played.path() / "data" / "Runs";
  if (!given) {
    // A first run beats its best (none yet), so it is kept. The pilot's hard runs are the
    // short ones.
    const velmora::test::ChildResult made =
        velmora::test::RunChild({game, "--headless", "--autoplay", "--runs", "1", "--difficulty", "hard", "--seed", "4",
                                 "--data-dir", played.path().string()});
    ASSERT_TRUE(made.exited && made.code == 0) << made.out;
  }
  velmora::server::ServerSettings settings;
  settings.verifier.gameBinary = game;
  ServerFixture f(settings);
  TestPlayer ada;
  f.join(ada, "Ada");
  velmora::test::TempDir scratch;
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(runs)) {
    if (entry.path().extension() != ".vmrun") continue;
    SCOPED_TRACE(entry.path().string());
    ++seen;
    const std::string bytes = velmora::test::readAll(entry.path());
    // What the game says of the recording, asked the way the server asks it.
    velmora::server::VerifierSettings direct = settings.verifier;
    direct.scratchRoot = scratch.path();
    direct.memoryMb = 0;  // the test's own question; a sanitizer build reserves far more
    const auto outcome = velmora::server::RunVerifier(direct, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    ASSERT_TRUE(outcome.report) << outcome.failure;
    ASSERT_EQ(outcome.report->result, "verified") << outcome.report->reason;
    const int64_t claimed = outcome.report->claimedTenths;
    const std::string board = outcome.report->difficulty;
    const int64_t good = f.submit(ada, board, claimed, bytes);
    const int64_t edited = f.submit(ada, board, claimed + 10, bytes);
    const int64_t cut = f.submit(ada, board, claimed, bytes.substr(0, bytes.size() / 2));
    EXPECT_EQ(f.verify(), 3);
    EXPECT_EQ(f.run(good)["state"], "accepted") << f.run(good);
    EXPECT_EQ(f.run(good)["pilot"], outcome.report->pilot);
    EXPECT_EQ(f.run(edited)["state"], "rejected");
    EXPECT_EQ(f.run(cut)["state"], "rejected");
    EXPECT_NE(f.run(cut)["reason"].get<std::string>().find("cannot be verified"), std::string::npos) << f.run(cut);
    const std::string query = "/v1/boards/" + board + (outcome.report->pilot ? "?pilot=true" : "");
    EXPECT_EQ(f.get(query).body["entries"][0]["runId"], good);
  }
  EXPECT_EQ(seen, given ? seen : 1) << "the session's run";
  EXPECT_GT(seen, 0) << "no .vmrun file in " << runs;
}

}  // namespace
