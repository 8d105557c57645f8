// Autoplay sessions through the real scenes: the report, its determinism, record and replay.

#include <gtest/gtest.h>

#include <string>

#include "autoplay_fixture.h"
#include "data/player_data.h"
#include "flow/flow_fixture.h"
#include "support/test_files.h"

namespace velmora::test {
namespace {

TEST(AutoplaySession, CyclesTheDifficultiesAndReportsEveryRun) {
  TempDir dir;
  AutoplayResult r = Session(dir.path(), SessionOptions(3, 5));
  ASSERT_TRUE(r.ok) << r.error;
  const auto& runs = r.report["runs"];
  ASSERT_EQ(runs.size(), 3u);
  const char* modes[] = {"easy", "normal", "hard"};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(runs[i]["difficulty"], modes[i]);
    EXPECT_GT(runs[i]["flightSeconds"].get<double>(), 1.0);
    EXPECT_GT(runs[i]["score"].get<double>(), 0.0);
    EXPECT_GE(runs[i]["crashes"].get<int>(), 1);
    EXPECT_EQ(runs[i]["crashes"].get<int>(), runs[i]["continues"].get<int>() + 1) << "every crash but the last was continued";
    EXPECT_TRUE(runs[i]["pickups"].contains("Score2x"));
    // Coins from bundles come only from coin bundles picked in the run.
    EXPECT_EQ(runs[i]["bundleCoins"].get<int>() > 0, runs[i]["pickups"]["CurrencyBundle"].get<int>() > 0);
  }
  for (size_t i = 0; i < 3; ++i)  // one run each: the mean is that run's flight
    EXPECT_EQ(r.report["meanFlightSeconds"][modes[i]], runs[i]["flightSeconds"]) << modes[i];
  // The record is the save file's, and counts the runs played.
  ASSERT_TRUE(r.report["record"].is_object());
  EXPECT_EQ(r.report["record"]["totalGamesPlayed"], 3);
  EXPECT_GT(r.report["frames"].get<uint64_t>(), 0u);
  EXPECT_NEAR(r.report["simulatedSeconds"].get<double>(), r.report["frames"].get<double>() / 60, 0.1);
  EXPECT_TRUE(r.report["frameMs"].contains("p99"));
}

TEST(AutoplaySession, ReportsTheBlocksPlacedOnEachDifficulty) {
  // So that the corridors flown can be held against the placement rule: per difficulty, each
  // kind the rule drew and placed, and the draws refused because no avatar could pass them.
  TempDir dir;
  AutoplayResult r = Session(dir.path(), SessionOptions(3, 5));
  ASSERT_TRUE(r.ok) << r.error;
  const auto& placements = r.report["placements"];
  for (const char* mode : {"easy", "normal", "hard"}) {
    SCOPED_TRACE(mode);
    ASSERT_TRUE(placements.contains(mode));
    const auto& p = placements[mode];
    int64_t mains = 0;
    for (const char* kind : {"basicBlock", "advancedBlock", "advancedBlock2", "extraBlock"}) {
      const auto drawn = p["drawn"][kind].get<int64_t>(), placed = p["placed"][kind].get<int64_t>();
      EXPECT_LE(placed, drawn) << kind;
      if (std::string(kind) != "extraBlock") mains += placed;
    }
    EXPECT_GT(p["placed"]["basicBlock"].get<int64_t>(), 0);
    // Three extra blocks follow every main block, give or take the end of each corridor (one
    // per crash, its rebuild ending the last).
    double corridors = 0;
    for (const auto& run : r.report["runs"])
      if (run["difficulty"] == mode) corridors += run["crashes"].get<double>();
    EXPECT_NEAR(static_cast<double>(p["placed"]["extraBlock"].get<int64_t>()), 3.0 * static_cast<double>(mains),
                3.0 * corridors);
    EXPECT_GT(p["outsideRule"].get<int64_t>(), 0) << "the first block and the safe zones";
    EXPECT_LE(p["repaired"].get<int64_t>(), p["redrawn"].get<int64_t>());
  }
  // Easy and Normal never close the way: the rule's draws stand, advanced blocks among them.
  for (const char* mode : {"easy", "normal"}) {
    EXPECT_EQ(placements[mode]["redrawn"], 0) << mode;
    EXPECT_GT(placements[mode]["placed"]["advancedBlock"].get<int64_t>(), 0) << mode;
    EXPECT_EQ(placements[mode]["drawn"], placements[mode]["placed"]) << mode;
  }
}

TEST(AutoplaySession, OneDifficultyWhenAsked) {
  TempDir dir;
  AutoplayOptions o = SessionOptions(2, 9);
  o.difficulty = GameMode::Hard;
  AutoplayResult r = Session(dir.path(), o);
  ASSERT_TRUE(r.ok) << r.error;
  for (const auto& run : r.report["runs"]) EXPECT_EQ(run["difficulty"], "hard");
  EXPECT_EQ(r.report["record"]["selectedDifficulty"], 2);
}

TEST(AutoplaySession, SameSeedSameReportOtherSeedOtherRuns) {
  TempDir a, b, c;
  AutoplayResult first = Session(a.path(), SessionOptions(4, 21));
  AutoplayResult second = Session(b.path(), SessionOptions(4, 21));
  AutoplayResult other = Session(c.path(), SessionOptions(4, 22));
  ASSERT_TRUE(first.ok && second.ok && other.ok);
  EXPECT_EQ(Pure(first.report).dump(1), Pure(second.report).dump(1));
  EXPECT_EQ(first.recording, second.recording);
  EXPECT_NE(Pure(first.report)["runs"], Pure(other.report)["runs"]);
}

TEST(AutoplaySession, ARecordingReplayedWithoutThePilotGivesTheSameReport) {
  TempDir played, replayed, dir;
  AutoplayResult r = Session(played.path(), SessionOptions(4, 33));
  ASSERT_TRUE(r.ok) << r.error;
  const auto file = dir.path() / "session.rec";
  writeAll(file, r.recording);
  AutoplayOptions o = SessionOptions(1, 0);  // runs and seed come from the recording
  o.replayFile = file;
  AutoplayResult again = Session(replayed.path(), o);
  ASSERT_TRUE(again.ok) << again.error;
  EXPECT_EQ(Pure(r.report).dump(1), Pure(again.report).dump(1));
  EXPECT_TRUE(again.recording.empty()) << "a replay records nothing of its own";
}

TEST(AutoplaySession, KeepsTheBestRunOfEachDifficultyAsAReplay) {
  TempDir played, replayed;
  AutoplayResult r = Session(played.path(), SessionOptions(6, 44));
  ASSERT_TRUE(r.ok) << r.error;
  const auto replays = played.path() / "data" / "Replays";
  ASSERT_EQ(namesIn(replays), (std::vector<std::string>{"best-easy.ghost", "best-easy.txt", "best-hard.ghost",
                                                        "best-hard.txt", "best-normal.ghost", "best-normal.txt"}));

  // The best Normal run, replayed from the same start, ends with the same score.
  double best = 0;
  for (const auto& run : r.report["runs"])
    if (run["difficulty"] == "normal") best = std::max(best, run["score"].get<double>());
  AutoplayOptions o = SessionOptions(1, 0);
  o.replayFile = replays / "best-normal.txt";
  AutoplayResult again = Session(replayed.path(), o);
  ASSERT_TRUE(again.ok) << again.error;
  ASSERT_FALSE(again.report["runs"].empty());
  EXPECT_EQ(again.report["runs"].back()["score"].get<double>(), best);

  // A later, weaker session keeps the better file.
  const std::string kept = readAll(replays / "best-normal.txt");
  AutoplayOptions weak = SessionOptions(1, 45);
  weak.difficulty = GameMode::Normal;
  AutoplayResult later = Session(played.path(), weak);
  ASSERT_TRUE(later.ok);
  if (later.report["runs"][0]["score"].get<double>() <= best) {
    EXPECT_EQ(readAll(replays / "best-normal.txt"), kept);
  }
}

TEST(AutoplaySession, RefusesABadRecording) {
  struct Case {
    const char* name;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"no header", "12 down 1 1\n", "not a recording"},
      {"no frames", "# seed 3\n12 up\n", "not a recording"},
      {"bad event", "# seed 3\n# frames 40\n12 jump\n", "line 3"},
      {"frames backwards", "# seed 3\n# frames 40\n12 up\n10 up\n", "line 4"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = dir.path() / "bad.rec";
    writeAll(file, c.text);
    AutoplayOptions o = SessionOptions(1, 0);
    o.replayFile = file;
    AutoplayResult r = Session(dir.path(), o);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.refused) << "refused, not played";
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
  }
}

TEST(AutoplayPilot, ShopsWearsAndPaysForAChallengeWithItsCoins) {
  TempDir dir;
  PlayerData rich;
  rich.currency = 5000;
  WriteSave(dir.path(), rich);
  {  // past the first-run menu
    FirstStartDone(dir.path());
  }
  AutoplayOptions o = SessionOptions(2, 51);
  o.errandEvery = 1;
  AutoplayResult r = Session(dir.path(), o);
  ASSERT_TRUE(r.ok) << r.error;
  const auto& record = r.report["record"];
  EXPECT_GT(record["unlockedSkinIds"].size(), 1u) << "bought a skin";
  EXPECT_NE(record["selectedSkinID"], "1") << "and wears it";
  EXPECT_FALSE(record["completedChallengeIDs"].empty()) << "paid for a challenge";
  EXPECT_LT(record["currency"].get<int>(), 5000);
}

}  // namespace
}  // namespace velmora::test
