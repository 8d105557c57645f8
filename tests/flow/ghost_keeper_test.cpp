// A played run that beats the best of its difficulty leaves its track for the ghost; other
// runs leave the kept one alone, and sessions that keep tracks themselves are left to it.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "flow_fixture.h"
#include "support/hostile_files.h"
#include "support/test_files.h"
#include "world/ghost_keeper.h"
#include "world/ghost_track.h"

namespace velmora::test {
namespace {

std::string fileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct GhostKeeping : LaterStart {
  void SetUp() override {
    LaterStart::SetUp();
    gm().playerData.selectedDifficulty = static_cast<int>(GameMode::Normal);
    gm().playerData.highScore = 20;
  }
  std::filesystem::path ghostFile() const { return GhostTrackFile(static_cast<int>(GameMode::Normal)); }
  // Flies for `seconds`, crashes, waits on the continue screen, then ends with `score`.
  void playRun(double seconds, float score) {
    g->startRun();
    g->advance(seconds);
    g->crash();
    g->advance(0.5);  // the wait is no flight
    gm().currentScore = score;
    gm()._EndGameButton();
    g->step(2);
  }
  // Home to the menu: the scene starts again, as for every run.
  void nextRun() {
    gm().ResetGame();
    g->step(2);
  }
};

TEST_F(GhostKeeping, ARunThatBeatsTheBestKeepsItsFlight) {
  ASSERT_FALSE(std::filesystem::exists(ghostFile()));
  playRun(1.5, 42.5f);
  const std::optional<GhostTrack> track = LoadGhostTrack(static_cast<int>(GameMode::Normal));
  ASSERT_TRUE(track) << "the track is kept";
  EXPECT_NEAR(track->duration(), 1.5, 0.1) << "the run's flight, not its wait";
  EXPECT_NE(fileText(ghostFile()).find("# score 42.5\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(GhostTrackFile(static_cast<int>(GameMode::Easy))));
  EXPECT_FALSE(std::filesystem::exists(GhostTrackFile(static_cast<int>(GameMode::Hard))));
}

TEST_F(GhostKeeping, ARunAtOrBelowTheBestLeavesTheKeptTrackAsItWas) {
  std::filesystem::create_directories(ghostFile().parent_path());
  const std::string kept = "# score 20\n1\n1.5\n2\n";
  std::ofstream(ghostFile(), std::ios::binary) << kept;
  for (float score : {20.0f, 12.0f}) {
    playRun(1.0, score);
    EXPECT_EQ(fileText(ghostFile()), kept) << "score " << score;
    nextRun();
  }
}

TEST_F(GhostKeeping, ABestRaisedDuringTheRunIsTheOneToBeat) {
  g->startRun();
  g->advance(0.5);
  gm().playerData.highScore = 60;  // the leaderboard's best arrives mid-run
  g->crash();
  g->step(5);
  EXPECT_FALSE(std::filesystem::exists(ghostFile())) << "a crash is no end";
  gm().currentScore = 50;
  gm()._EndGameButton();
  g->step(2);
  EXPECT_FALSE(std::filesystem::exists(ghostFile()));
}

TEST_F(GhostKeeping, ALaterBetterRunOfTheSessionReplacesTheFirst) {
  playRun(0.5, 30);
  ASSERT_TRUE(LoadGhostTrack(static_cast<int>(GameMode::Normal)));
  nextRun();
  playRun(2.0, 25);  // beats the stored 20 but not the first run
  EXPECT_NEAR(LoadGhostTrack(static_cast<int>(GameMode::Normal))->duration(), 0.5, 0.1);
  nextRun();
  playRun(2.0, 31);
  const std::optional<GhostTrack> track = LoadGhostTrack(static_cast<int>(GameMode::Normal));
  ASSERT_TRUE(track);
  EXPECT_NEAR(track->duration(), 2.0, 0.1);
  EXPECT_NE(fileText(ghostFile()).find("# score 31\n"), std::string::npos);
}

TEST_F(GhostKeeping, AFailedWriteIsLoggedOnceAndLeavesNoTrack) {
  // A file where the directory should be: nothing can be written below it.
  std::filesystem::remove_all(ghostFile().parent_path());
  std::ofstream(ghostFile().parent_path()) << "not a directory";
  LogCapture log;
  playRun(1.0, 50);
  g->step(10);
  EXPECT_EQ(log.count("ghost: the track of the best run was not kept"), 1);
  EXPECT_FALSE(LoadGhostTrack(static_cast<int>(GameMode::Normal)));
  EXPECT_FLOAT_EQ(g->saved().highScore, 50) << "the run's best itself is still saved";
}

TEST_F(GhostKeeping, AKeptTrackThatCannotBeReadIsKeptAsItIsAndLoggedOnce) {
  struct Case {
    const char* what;
    std::optional<HostileKind> kind;  // else a file of this text
    const char* text;
  };
  const Case cases[] = {
      {"an empty file", std::nullopt, ""},
      {"a damaged track", std::nullopt, "# score 20\n1\nbanana\n"},
      {"a FIFO", HostileKind::Fifo, nullptr},
      {"a link to nothing", HostileKind::DanglingLink, nullptr},
      {"a directory", HostileKind::Directory, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g.reset();
    g = std::make_unique<Game>(dir.path());  // a session of its own
    gm().playerData.selectedDifficulty = static_cast<int>(GameMode::Normal);
    if (c.kind) MakeHostile(*c.kind, ghostFile());
    else writeAll(ghostFile(), c.text);
    const std::string before = DescribeEntry(ghostFile());
    LogCapture log;
    for (int run = 0; run < 2; ++run) {
      playRun(1.0, gm().playerData.highScore + 10);  // a new best each time
      nextRun();
    }
    EXPECT_EQ(DescribeEntry(ghostFile()), before) << "replaced by a new best";
    EXPECT_EQ(log.count("ghost: the kept track " + ghostFile().string()), 1) << "logged once a session";
  }
}

TEST_F(GhostKeeping, AnEngineThatKeepsTracksItselfIsLeftToIt) {
  g->engine().addSystem(std::make_unique<GhostKeeper::KeptElsewhere>());
  playRun(1.0, 50);
  EXPECT_FALSE(std::filesystem::exists(ghostFile()));
}

}  // namespace
}  // namespace velmora::test
