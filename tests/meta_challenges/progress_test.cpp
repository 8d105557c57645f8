// Progress during runs: pickups counted for Collect challenges (across runs, by difficulty)
// and the per-frame score check of ScoreReach challenges.

#include "challenges_fixture.h"

namespace velmora::test {
namespace {

using CT = CollectibleTypes;

// The shipped catalogue's "Collect 5 keys in Easy Mode", kept over scene loads by the save.
TEST_F(ChallengesTest, ACollectOfFiveCompletesOnTheFifthPickupAcrossRuns) {
  // The three id and status entries are parallel: slot 0 holds the Collect challenge under test,
  // and its -1 must be read as no progress yet.
  rec().selectedDifficulty = static_cast<int>(GameMode::Easy);
  rec().currentChallengeIDs = {"ch_25", "ch_45", "ch_50"};
  rec().currentChallengeStatuses = {-1, -1, -1};  // as an older save leaves a Collect slot
  gm().SaveGame();
  restart();
  // The target is checked first because the pickups below add up to exactly 5; with another target
  // the counts in the loop would prove nothing.
  ASSERT_EQ(cm().challenges.at(0).value, 5);

  // Pickups made in each run, and the total expected after it: 2, then 2 + 2 = 4, then 4 + 1 = 5.
  // The single pickup of the third run is the one that completes the challenge.
  const int perRun[] = {2, 2, 1};
  const int after[] = {2, 4, 5};
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    g->startRun();
    for (int i = 0; i < perRun[run]; ++i) {
      // Checked before every pickup, the fifth included, when the status stands at 4, so a
      // completion one pickup too early is caught.
      EXPECT_FALSE(completed("ch_25"));
      // One call counts as one pickup whatever its amount: two calls with 3 keys leave the status
      // at 2 after the first run, not at 6.
      gm().AddBundles(CT::KeysBundle, 3);
      if (run == 0 && i == 0) {
        EXPECT_EQ(status(0), 1) << "a slot read as -1 reaches 1";
      }
    }
    EXPECT_EQ(status(0), after[run]);
    endRunAndReload();
    EXPECT_EQ(status(0), after[run]) << "kept over the reload";
  }
  EXPECT_TRUE(completed("ch_25"));
  // The list of completed challenges must agree on disk and in memory, or the completion would be
  // lost at the next start.
  EXPECT_TRUE(g->saved().completedChallengeIDs == rec().completedChallengeIDs);
}

TEST_F(ChallengesTest, TheCompletionPlaysTheRewardAndShowsItsText) {
  // The target is 2 and slot 0 starts at 1, so a single pickup completes the challenge. The two
  // score challenges only fill the other slots.
  useCatalogue({Collect("keys", CT::KeysBundle, 2, GameMode::Easy), Score("s1", 900), Score("s2", 900)});
  rec().selectedDifficulty = static_cast<int>(GameMode::Easy);
  setSlots({"keys", "s1", "s2"}, {1, -1, -1});
  // Earlier sounds are dropped here, so the one reward sound counted below belongs to the
  // completion.
  g->audio().clear();
  g->startRun();
  gm().AddBundles(CT::KeysBundle, 1);
  EXPECT_TRUE(completed("keys"));
  EXPECT_EQ(g->audio().playsOf(clips::reward), 1);
  EXPECT_EQ(popupText(ui().challengePopup), "Collect 2 keys in Easy Mode");
  EXPECT_TRUE(g->saved().completedChallengeIDs == std::vector<std::string>{"keys"}) << "saved at once";
}

TEST_F(ChallengesTest, CoinsCountInEveryDifficultyOtherPickupsOnlyInTheirOwn) {
  struct Case {
    const char* what;
    ChallengeSet challenge;
    GameMode playing;
    CT picked;
    bool counts;
  };
  // Every target is 9, out of reach of a single pickup, so the status shows the plain count with
  // no completion mixed in. Coins are tried in and out of their difficulty and count both times;
  // the last case has the right difficulty but the wrong kind of pickup.
  const Case cases[] = {
      {"coins, Normal challenge, Easy run", Collect("c", CT::CurrencyBundle, 9, GameMode::Normal), GameMode::Easy, CT::CurrencyBundle, true},
      {"coins, Normal challenge, Hard run", Collect("c", CT::CurrencyBundle, 9, GameMode::Normal), GameMode::Hard, CT::CurrencyBundle, true},
      {"coins, Easy challenge, Easy run", Collect("c", CT::CurrencyBundle, 9, GameMode::Easy), GameMode::Easy, CT::CurrencyBundle, true},
      {"keys in their difficulty", Collect("c", CT::KeysBundle, 9, GameMode::Normal), GameMode::Normal, CT::KeysBundle, true},
      {"keys in another difficulty", Collect("c", CT::KeysBundle, 9, GameMode::Normal), GameMode::Easy, CT::KeysBundle, false},
      {"life in its difficulty", Collect("c", CT::ExtraLife, 9, GameMode::Hard), GameMode::Hard, CT::ExtraLife, true},
      {"life in another difficulty", Collect("c", CT::ExtraLife, 9, GameMode::Hard), GameMode::Normal, CT::ExtraLife, false},
      {"shield in its difficulty", Collect("c", CT::Shield, 9, GameMode::Easy), GameMode::Easy, CT::Shield, true},
      {"2x in another difficulty", Collect("c", CT::Score2x, 9, GameMode::Normal), GameMode::Hard, CT::Score2x, false},
      {"keys for a coins challenge", Collect("c", CT::CurrencyBundle, 9, GameMode::Normal), GameMode::Normal, CT::KeysBundle, false},
  };
  // One run serves all cases: the catalogue, the difficulty and the slots are replaced while it
  // goes on, and the status starts again from 0 each time.
  g->startRun();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    useCatalogue({c.challenge, Score("s1", 9000), Score("s2", 9000)});
    rec().selectedDifficulty = static_cast<int>(c.playing);
    setSlots({"c", "s1", "s2"}, {0, -1, -1});
    // Coins and keys arrive as bundles with an amount, the rest as powerups. Both ways in must
    // lead to the same counting, and a bundle of 5 still adds 1.
    if (c.picked == CT::CurrencyBundle || c.picked == CT::KeysBundle) gm().AddBundles(c.picked, 5);
    else gm().CollectiblePowerup(c.picked);
    EXPECT_EQ(status(0), c.counts ? 1 : 0);
    EXPECT_EQ(status(1), -1) << "a score challenge counts no pickups";
  }
}

TEST_F(ChallengesTest, AScoreReachOf300CompletesDuringARunOfItsDifficultyOnly) {
  struct Case {
    GameMode playing;
    bool completes;
  };
  // The same score is reached in all three difficulties, so only the match with the challenge's
  // Normal mode can make the difference.
  for (const Case c : {Case{GameMode::Normal, true}, Case{GameMode::Easy, false}, Case{GameMode::Hard, false}}) {
    SCOPED_TRACE(static_cast<int>(c.playing));
    useCatalogue({Score("s300", 300, GameMode::Normal), Score("far", 90000), Collect("k", CT::KeysBundle, 9)});
    // The Normal case runs first and completes s300. Without this the id would still be listed in
    // the Easy and Hard cases, and they would fail.
    rec().completedChallengeIDs.clear();
    rec().selectedDifficulty = static_cast<int>(c.playing);
    setSlots({"s300", "far", "k"}, {-1, -1, 0});
    g->startRun();
    // The score is set directly and a single frame follows, in which the check must see it. The
    // pair 299 and 300 pins the limit: reaching the target is enough, without passing it.
    gm().currentScore = 299;
    g->step();
    EXPECT_FALSE(completed("s300")) << "not before the score reaches it";
    gm().currentScore = 300;
    g->step();
    EXPECT_EQ(completed("s300"), c.completes);
    if (c.completes) {
      EXPECT_EQ(popupText(ui().challengePopup), "Get a score of 300 in Normal Mode");
    }
    endRunAndReload();
  }
}

TEST_F(ChallengesTest, TheScoreCheckWaitsForARun) {
  useCatalogue({Score("s", 10), Score("far", 90000), Collect("k", CT::KeysBundle, 9)});
  setSlots({"s", "far", "k"}, {-1, -1, 0});
  // 500 is far above the target of 10, so only the missing run can hold the completion back during
  // the three frames that follow.
  gm().currentScore = 500;  // left from an ended run
  g->step(3);
  EXPECT_FALSE(completed("s"));
}

TEST_F(ChallengesTest, AStoredStatusAtOrAboveTheTargetCompletesOnTheNextPickup) {
  useCatalogue({Collect("k", CT::KeysBundle, 5), Score("s1", 9000), Score("s2", 9000)});
  // The status is already past the target, 7 against 5. A check for equality would miss it after
  // the next pickup, so the comparison has to be at or above.
  setSlots({"k", "s1", "s2"}, {7, -1, -1});
  gm().AddBundles(CT::KeysBundle, 1);
  EXPECT_TRUE(completed("k"));
}

// A phone may end the game in the background: progress made in the run must be on disk.
TEST_F(ChallengesTest, ProgressMadeInARunIsOnDiskOnceTheGameIsLeft) {
  useCatalogue({Collect("k", CT::KeysBundle, 5), Score("s1", 9000), Score("s2", 9000)});
  setSlots({"k", "s1", "s2"}, {1, -1, -1});
  gm().SaveGame();
  g->startRun();
  gm().AddBundles(CT::KeysBundle, 1);
  // The pickup alone does not write the save: the disk still says 1 here. That makes the 2 read at
  // the end proof that leaving the game saved it.
  ASSERT_EQ(g->saved().currentChallengeStatuses.at(0), 1);
  platform::Application::notifyPause(true);
  g->step();
  EXPECT_EQ(g->saved().currentChallengeStatuses.at(0), 2);
}

}  // namespace
}  // namespace velmora::test
