// A run through the real main scene: score, extra-life unlocks, the crash and the continue
// screen, key costs, spare lives, power-ups and their cancel at a crash.

#include <gtest/gtest.h>

#include "flow_fixture.h"

namespace velmora::test {
namespace {

// These tests play runs in the main scene by calling the game manager directly, letting simulated
// time pass with advance and step, then reading lives, keys, unlocks and the game state. Most set
// a value such as the score or the keys by hand, so the expected result follows from a few known
// numbers. crashInStep moves the fixed clock on once and then delivers its contacts with that
// clock standing still. Contacts of one call therefore share a fixed time and count as one crash,
// while a further call is a later step and counts again.
struct RunTest : LaterStart {
  // A crash inside one physics step, as the avatar's contacts deliver it.
  void crashInStep(int contacts) {
    platform::TimeState& t = g->engine().time();
    t.inFixedStep = true;
    t.fixedTime += t.fixedDeltaTime;
    for (int i = 0; i < contacts; ++i) g->crash();
    t.inFixedStep = false;
  }
};

TEST_F(RunTest, ARunStartsAtOneAndGainsTwoPointsInTwoSecondsAtLevelOne) {
  g->startRun();
  // Set after the start, so points gained earlier do not matter: at multiplier 1 a second is worth
  // a point, and 1 + 2 gives the expected 3.
  gm().currentScore = 1.0f;
  g->advance(2.0);
  EXPECT_NEAR(gm().currentScore, 3.0f, 0.05f);
}

TEST(ScoreMultiplier, FollowsTheLevelAndIsOneOutsideTheTable) {
  // The levels from 1 to 10 tried here lie on 1 + 0.1 × (level - 1), so level 5 gives 1.4. Levels
  // 0, 11 and -3 are outside the table and fall back to 1.
  const std::pair<int, float> cases[] = {{0, 1.0f}, {1, 1.0f}, {2, 1.1f}, {5, 1.4f}, {10, 1.9f}, {11, 1.0f}, {-3, 1.0f}};
  for (auto [level, multiplier] : cases) EXPECT_NEAR(GameManager::ScoreMultiplierFor(level), multiplier, 1e-5f) << level;
}

TEST_F(RunTest, TheExtraLifeUnlocksAboveOneHundredOnlyWhereAllowed) {
  struct Case {
    const char* what;
    float score;
    int difficulty;
    bool shieldUnlocked;
    bool unlocked;
  };
  // The limit is strict: exactly 100 does not unlock, 100.01 does. The last two cases keep that
  // passing score and change one condition each, so only that condition can refuse the unlock.
  const Case cases[] = {
      {"exactly 100", 100.0f, 1, false, false},
      {"100.01", 100.01f, 1, false, true},
      {"with the shield unlocked", 100.01f, 1, true, false},
      {"on Hard", 100.01f, 2, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One game serves all the cases, and a start is refused over a running run or outside the
    // menu, so both are put back by hand.
    gm().isGameStarted = false;
    gm().currentGameState = GameState::Main;
    gm().playerData.selectedDifficulty = c.difficulty;
    g->startRun();
    gm().scoreMultiplier = 0;  // the score stays where the case puts it
    // Replaces the whole list, so the extra life unlocked by the second case is locked again for
    // the third.
    g->level().unlockedCollectibles = {CollectibleTypes::CurrencyBundle};
    if (c.shieldUnlocked) g->level().UnlockCollectible(CollectibleTypes::Shield);
    gm().currentScore = c.score;
    g->step();
    EXPECT_EQ(g->level().IsUnlocked(CollectibleTypes::ExtraLife), c.unlocked);
  }
}

TEST_F(RunTest, TwoLivesLockTheExtraLifeAndACrashResumesAtOnceAndUnlocksIt) {
  g->startRun();
  // Unlocked by hand first; otherwise the check after the pickup could pass without anything
  // having locked it.
  g->level().UnlockCollectible(CollectibleTypes::ExtraLife);
  gm().CollectiblePowerup(CollectibleTypes::ExtraLife);
  g->step();
  EXPECT_EQ(gm().playerLives, 2);
  EXPECT_FALSE(g->level().IsUnlocked(CollectibleTypes::ExtraLife));
  // A crash paid with a spare life must not raise the price in keys, unlike a continue bought with
  // them.
  const int cost = gm().keysToContinue;
  g->crash();
  EXPECT_TRUE(gm().isGameStarted) << "no countdown";
  EXPECT_EQ(gm().playerLives, 1);
  EXPECT_EQ(gm().keysToContinue, cost);
  EXPECT_TRUE(g->level().IsUnlocked(CollectibleTypes::ExtraLife));
}

TEST_F(RunTest, TwoContactsOfOneStepAreOneCrash) {
  g->startRun();
  gm().CollectiblePowerup(CollectibleTypes::ExtraLife);
  // The pickup made it two lives. The first contact takes one and the second, at the same fixed
  // time, takes nothing, so one life is left for the later step to end the run with.
  crashInStep(2);
  EXPECT_TRUE(gm().isGameStarted) << "the second contact must not open the continue screen";
  EXPECT_EQ(gm().playerLives, 1);
  crashInStep(1);
  EXPECT_FALSE(gm().isGameStarted) << "a crash of a later step counts";
}

TEST_F(RunTest, TwoContactsOfOneStepOnTheAvatarLeaveItAliveWithASpareLife) {
  g->startRun();
  gm().CollectiblePowerup(CollectibleTypes::ExtraLife);
  // This goes through the avatar's own collision handler with a collider of a real corridor block,
  // because the avatar's isDead flag is part of what is checked.
  platform::SceneObject* block = g->level().holderBlocks[0].get();
  platform::Collision contact;
  contact.collider = block->getComponentInChildren<platform::BoxCollider>();
  platform::TimeState& t = g->engine().time();
  t.inFixedStep = true;
  // Moved on once before both contacts, so they are new to the game but share one step.
  t.fixedTime += t.fixedDeltaTime;
  g->player().OnCollisionEnter(contact);  // the spare life sets the avatar flying again
  g->player().OnCollisionEnter(contact);  // a second part of the same block, same step
  t.inFixedStep = false;
  EXPECT_FALSE(g->player().isDead) << "a dead avatar in a going run never crashes again";
  EXPECT_TRUE(gm().isGameStarted);
  g->step(5);
  EXPECT_EQ(gm().currentGameState, GameState::Game);
}

TEST_F(RunTest, TheContinueScreenEndsTheRunFiveSecondsAfterTheCrash) {
  g->startRun();
  const int games = gm().playerData.totalGamesPlayed;
  g->crash();
  EXPECT_EQ(gm().currentGameState, GameState::Game);
  g->advance(4.9);
  EXPECT_EQ(gm().currentGameState, GameState::Game);
  // 4.9 + 0.15 = 5.05 seconds, just past the five of the countdown.
  g->advance(0.15);
  EXPECT_EQ(gm().currentGameState, GameState::End);
  EXPECT_EQ(gm().playerData.totalGamesPlayed, games + 1);
}

TEST_F(RunTest, TheEndButtonEndsTheRunOnceEvenPressedTwice) {
  g->startRun();
  const int games = gm().playerData.totalGamesPlayed;
  g->crash();
  gm()._EndGameButton();
  gm()._EndGameButton();
  // Called directly as well, past the button. The six seconds that follow outlast the countdown,
  // so one left running would show up as a second game in the total.
  gm().EndGame();
  g->advance(6);
  EXPECT_EQ(gm().playerData.totalGamesPlayed, games + 1);
  EXPECT_EQ(g->saved().totalGamesPlayed, games + 1);
}

TEST_F(RunTest, KeysPayOneThenTwoAndThreeKeysCannotPayTheThirdContinue) {
  gm().playerData.keys = 3;
  g->startRun();
  // The price doubles with each paid continue: 3 - 1 leaves 2, 2 - 2 leaves 0, and the third asks
  // for 4 and is refused, so the keys stay at 0.
  const int expectedKeys[] = {2, 0, 0};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    g->crash();
    gm()._ContinueWithKeyButton();
    gm()._ContinueWithKeyButton();  // a second press in the same frame
    EXPECT_EQ(gm().playerData.keys, expectedKeys[i]);
    // The refused continue has nothing to resume; the loop leaves the continue screen open for the
    // checks below.
    if (i == 2) break;
    gm()._ResumeGameButton();
    gm()._ResumeGameButton();
    g->hold(true);  // through the countdown: the press counts as it ends
    g->advance(2.9);
    EXPECT_FALSE(gm().isGameStarted);
    // Together 3.05 seconds, just past the resume countdown of three.
    g->advance(0.15);
    EXPECT_TRUE(gm().isGameStarted);
  }
  EXPECT_EQ(gm().keysToContinue, 4);
  g->advance(5.1);
  EXPECT_EQ(gm().currentGameState, GameState::End) << "the refused continue leaves the countdown running";
}

TEST_F(RunTest, ARearmedCountdownEndsTheRunOnlyWhenTheNewestRunsOut) {
  g->startRun();
  g->crash();
  g->advance(2);
  gm().ResumeContinueTimer();
  // Now 5.5 seconds after the crash: the first countdown would have ended at 5, the one armed at 2
  // ends at 7. The next 1.6 seconds reach 7.1.
  g->advance(3.5);
  EXPECT_EQ(gm().currentGameState, GameState::Game) << "the first countdown was replaced";
  g->advance(1.6);
  EXPECT_EQ(gm().currentGameState, GameState::End);
}

TEST_F(RunTest, ACountdownStoppedByAContinueNeverEndsTheResumedRun) {
  gm().playerData.keys = 5;
  g->startRun();
  g->crash();
  g->advance(1);
  gm().ResumeContinueTimer();  // a stray re-arm before the player pays
  gm()._ContinueWithKeyButton();
  gm()._ResumeGameButton();
  g->advance(3.5);
  g->hold(true);  // the first press after the countdown
  // The total is now 9 seconds since the crash, beyond the 5 and 6 second marks where the original
  // and the re-armed countdown would have ended the run.
  g->advance(4.5);
  EXPECT_EQ(gm().currentGameState, GameState::Game);
  EXPECT_TRUE(gm().isGameStarted);
}

TEST_F(RunTest, DoubleScoreDoublesForItsDurationAndACrashTakesItBack) {
  gm().playerData.score2xDuration = 5;
  g->startRun();
  gm().CollectiblePowerup(CollectibleTypes::Score2x);
  EXPECT_FLOAT_EQ(gm().scoreMultiplier, 2.0f);
  gm().CollectiblePowerup(CollectibleTypes::Score2x);
  EXPECT_EQ(gm().collectedCollectibles.size(), 1u) << "a second one while it runs counts for nothing";
  g->advance(4.9);
  EXPECT_FLOAT_EQ(gm().scoreMultiplier, 2.0f);
  g->advance(0.2);
  EXPECT_FLOAT_EQ(gm().scoreMultiplier, 1.0f);
  EXPECT_TRUE(g->level().IsUnlocked(CollectibleTypes::Score2x));

  gm().CollectiblePowerup(CollectibleTypes::Score2x);
  g->step();
  g->crash();
  EXPECT_FLOAT_EQ(gm().scoreMultiplier, 1.0f);
  EXPECT_FALSE(gm().isScore2xInUse);
}

TEST_F(RunTest, AShieldGivesALifeForItsDurationAndComesBackFiveSecondsLater) {
  gm().playerData.shieldDuration = 5;
  g->startRun();
  gm().CollectiblePowerup(CollectibleTypes::Shield);
  EXPECT_EQ(gm().playerLives, 2);
  g->advance(5.1);
  EXPECT_EQ(gm().playerLives, 1);
  EXPECT_FALSE(gm().isShieldInUse);
  // Locked by hand so that its return can be seen. The shield ended 5 seconds after the pickup, so
  // the unlock is due at 10: the checks fall at 9.9 and 10.2.
  g->level().LockCollectible(CollectibleTypes::Shield);
  g->advance(4.8);
  EXPECT_FALSE(g->level().IsUnlocked(CollectibleTypes::Shield));
  g->advance(0.3);
  EXPECT_TRUE(g->level().IsUnlocked(CollectibleTypes::Shield));
}

TEST_F(RunTest, ACrashEndsEveryPowerUpAndTheirPickupsStayAvailableAfterTheRebuild) {
  gm().playerData.shieldDuration = 5;
  g->startRun();
  gm().CollectiblePowerup(CollectibleTypes::Score2x);
  gm().CollectiblePowerup(CollectibleTypes::Shield);
  g->step();
  g->crash();  // the shield's life is used
  EXPECT_TRUE(gm().isGameStarted);
  EXPECT_FALSE(gm().isScore2xInUse);
  EXPECT_FALSE(gm().isShieldInUse);
  EXPECT_FLOAT_EQ(gm().scoreMultiplier, 1.0f);
  EXPECT_EQ(gm().playerLives, 1);
  EXPECT_TRUE(g->level().IsUnlocked(CollectibleTypes::Score2x)) << "the rebuild must not forget the cancel's unlock";
  EXPECT_TRUE(g->level().IsUnlocked(CollectibleTypes::Shield));
  // Longer than the shield's full 5 seconds, so an expiry timer that survived the crash would have
  // fired by now.
  g->advance(6);
  EXPECT_EQ(gm().playerLives, 1) << "a cancelled shield takes no life later";
}

TEST_F(RunTest, OnHardASpareLifeNeverUnlocksTheExtraLife) {
  gm().playerData.selectedDifficulty = static_cast<int>(GameMode::Hard);
  g->startRun();
  gm().CollectiblePowerup(CollectibleTypes::Shield);
  // The shield's life pays for this crash. On the other difficulty used above, the same drop from
  // two lives to one unlocks the extra life.
  g->crash();
  EXPECT_TRUE(gm().isGameStarted);
  EXPECT_FALSE(g->level().IsUnlocked(CollectibleTypes::ExtraLife));
}

TEST_F(RunTest, AStartOnlyFromTheMenuAndNeverOverARun) {
  g->startRun();
  gm().currentScore = 40;
  gm().StartGame();
  EXPECT_FLOAT_EQ(gm().currentScore, 40) << "a second start must not reset the run";
  g->crash();
  // The state is still Game while the continue screen is up, so a start is refused here just as
  // during the run.
  gm().StartGame();
  EXPECT_FALSE(gm().isGameStarted) << "no start over the continue screen";
}

}  // namespace
}  // namespace velmora::test
