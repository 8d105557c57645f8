// The end of a run: coins, the high score, the counters, the save, the rating prompt, and
// what the end screen keeps for its redraws.

#include <gtest/gtest.h>

#include "flow_fixture.h"

namespace velmora::test {
namespace {

// Ends runs with a known score and checks what is paid, what reaches the save file and whether the
// rating prompt appears. A run goes through startRun, crash and _EndGameButton, and the last of
// these settles the coins, best score and counters. It leaves the game in Pre_End when the prompt
// is up and in End otherwise. Tests that play a second run call ResetGame and step two frames
// before it.
struct EndOfRun : LaterStart {
  void endRunWithScore(float score) {
    g->startRun();
    gm().currentScore = score;
    g->crash();
    // Written again so that the end of the run reads exactly the given score, whatever the crash
    // did to it.
    gm().currentScore = score;
    gm()._EndGameButton();
  }
};

TEST_F(EndOfRun, CoinsComeFromTheTruncatedScoreAndTheSumOfBundles) {
  // A fixed rate gives known sums. The score of 41.9 is cut to 41, half of that is 20.5, and 20
  // coins are paid; the bundles add 5 + 5 + 10 = 20, so the total rises by 40.
  gm().score2CurrencyCoversionRate = 0.5f;
  const int before = gm().playerData.currency;
  g->startRun();
  gm().AddBundles(CollectibleTypes::CurrencyBundle, 5);
  gm().AddBundles(CollectibleTypes::CurrencyBundle, 5);
  gm().AddBundles(CollectibleTypes::CurrencyBundle, 10);
  // Two bundles of the same size stay separate entries.
  EXPECT_EQ(gm().currencyBundles.size(), 3u);
  g->crash();
  gm().currentScore = 41.9f;
  gm()._EndGameButton();
  EXPECT_EQ(gm().scoreBasedCurrency, 20);
  EXPECT_EQ(gm().bundleBasedCurrency, 20);
  EXPECT_EQ(gm().playerData.currency, before + 40);
  EXPECT_EQ(g->saved().currency, before + 40) << "saved at the end of the run";
}

TEST_F(EndOfRun, KeysCountAtOnceAndStayWhenTheRunEnds) {
  g->startRun();
  const int keys = gm().playerData.keys;
  gm().AddBundles(CollectibleTypes::KeysBundle, 2);
  EXPECT_EQ(gm().playerData.keys, keys + 2);
  g->crash();
  gm()._EndGameButton();
  // The same sum as during the run: ending it saves the keys but must not add them a second time.
  EXPECT_EQ(g->saved().keys, keys + 2);
}

TEST_F(EndOfRun, OnlyTheSelectedDifficultysBestRisesAndOnlyWhenBeaten) {
  // The easy and hard bests lie below both scores used here, so either would rise if the wrong
  // difficulty were updated.
  gm().playerData.highScoreEasy = 10;
  gm().playerData.highScore = 30;
  gm().playerData.highScoreHard = 10;
  endRunWithScore(30);
  EXPECT_FLOAT_EQ(gm().playerData.highScore, 30);
  EXPECT_FALSE(gm().isNewHighScore) << "an equal score is no new best";
  gm().ResetGame();
  g->step(2);
  endRunWithScore(35.5f);
  EXPECT_FLOAT_EQ(gm().playerData.highScore, 35.5f);
  EXPECT_FLOAT_EQ(gm().playerData.highScoreEasy, 10);
  EXPECT_FLOAT_EQ(gm().playerData.highScoreHard, 10);
  EXPECT_TRUE(gm().isNewHighScore);
  // By now the stored best equals the current score, so a fresh comparison would find no new best.
  // The flag has to keep the answer from the end of the run.
  gm().EndScreenExtraRewards();
  EXPECT_TRUE(gm().isNewHighScore) << "a redraw after the best was raised still shows the new best";
}

TEST_F(EndOfRun, CountersAndTotalsAreKeptAndTheTargetMarkShowsOnlyWhenReached) {
  const int games = gm().playerData.totalGamesPlayed;
  const int collected = gm().playerData.totalCollectiblesCollected;
  const int freeReward = g->config().GetFreeRewardCounter();
  const int interstitial = g->config().GetInterstitialAdCounter();
  g->startRun();
  gm().CollectiblePowerup(CollectibleTypes::ExtraLife);
  gm().CollectiblePowerup(CollectibleTypes::Score2x);
  // The extra life picked up above could let the avatar survive the crash, so the lives are set
  // back to one.
  gm().playerLives = 1;
  g->crash();
  // Half a point short must leave the mark hidden; the second run scores exactly the target, which
  // is enough.
  gm().currentScore = gm().Target - 0.5f;
  gm()._EndGameButton();
  EXPECT_EQ(g->config().GetCurrentSessionGames(), 1);
  EXPECT_EQ(g->config().GetFreeRewardCounter(), freeReward + 1);
  EXPECT_EQ(g->config().GetInterstitialAdCounter(), interstitial + 1);
  EXPECT_EQ(g->saved().totalGamesPlayed, games + 1);
  EXPECT_EQ(g->saved().totalCollectiblesCollected, collected + 2);
  EXPECT_FALSE(gm().SatAnim->activeSelf());
  gm().ResetGame();
  g->step(2);
  endRunWithScore(gm().Target);
  EXPECT_TRUE(gm().SatAnim->activeSelf());
}

TEST_F(EndOfRun, TheDoubleRewardAddsFiftyToCoinsAndTheScoreLine) {
  endRunWithScore(10);
  const int coins = gm().playerData.currency;
  const int line = gm().scoreBasedCurrency;
  gm().EndScreenExtraRewards();
  EXPECT_EQ(gm().playerData.currency, coins + 50);
  // The score line grows with the coins, so the end screen shows the sum that was really paid.
  EXPECT_EQ(gm().scoreBasedCurrency, line + 50);
  EXPECT_EQ(g->saved().currency, coins + 50);
}

struct RatingCase {
  const char* what;
  // 0 means never asked, a positive number is the total of games at which the player postponed,
  // and -1 means no more prompts.
  int tracker;
  int gamesBefore;
  int sessionGamesBefore;
  int askedOnce;  // -1: absent
  bool prompts;
};

TEST_F(EndOfRun, TheRatingPromptFollowsTheTrackerTheTotalAndTheSession) {
  // The counts are those before the run, which adds one to each: 9 and 2 become the tenth game and
  // the third of the session. After a postponement at 15 the prompt is due 20 games later, so 34
  // before the run makes 35 and prompts, while 33 does not.
  const RatingCase cases[] = {
      {"never asked, tenth game, third of the session", 0, 9, 2, -1, true},
      {"never asked, tenth game, second of the session", 0, 9, 1, -1, false},
      {"never asked, ninth game", 0, 8, 5, -1, false},
      {"postponed at 15, game 35", 15, 34, 2, 0, true},
      {"postponed at 15, game 34", 15, 33, 2, 0, false},
      {"postponed at 15, game 35, asked this launch", 15, 34, 2, 1, false},
      {"rated", -1, 100, 9, 0, false},
  };
  for (const RatingCase& c : cases) {
    SCOPED_TRACE(c.what);
    gm().ResetGame();
    g->step(2);
    g->config().SetRateGameTracker(c.tracker);
    g->config().SetCurrentSessionGames(c.sessionGamesBefore);
    // An absent key is a case of its own, and an earlier case may have left a value, so it is
    // deleted here.
    if (c.askedOnce < 0) platform::Preferences::deleteKey(prefs::ratingAskedOnce);
    else platform::Preferences::setInt(prefs::ratingAskedOnce, c.askedOnce);
    gm().playerData.totalGamesPlayed = c.gamesBefore;
    endRunWithScore(5);
    EXPECT_EQ(gm().currentGameState, c.prompts ? GameState::Pre_End : GameState::End);
  }
}

TEST_F(EndOfRun, ARatingPanelTakesOneAnswer) {
  g->config().SetRateGameTracker(0);
  g->config().SetCurrentSessionGames(5);
  gm().playerData.totalGamesPlayed = 20;
  endRunWithScore(5);
  ASSERT_EQ(gm().currentGameState, GameState::Pre_End);
  gm()._NeverRate();
  // If this press counted, the tracker would become 21, the 20 earlier games plus this run, and
  // the prompt would return.
  gm()._AskRatingsLater();  // a second press in the same frame
  EXPECT_EQ(g->config().GetRateGameTracker(), -1) << "\"Never\" stays";
  EXPECT_EQ(gm().currentGameState, GameState::End);
}

TEST_F(EndOfRun, RatingOpensTheStorePageAndTheSettingsLinksTheirWebPages) {
  g->config().SetRateGameTracker(0);
  g->config().SetCurrentSessionGames(5);
  gm().playerData.totalGamesPlayed = 20;
  endRunWithScore(5);
  platform::Application::clearOpenedURLs();
  gm()._RateGame();
  // The second press must open nothing: the list below holds one market address from the prompt,
  // followed by the two web pages of the settings links.
  gm()._RateGame();
  EXPECT_EQ(g->config().GetRateGameTracker(), -1);
  gm()._Setting_Rate();
  gm()._Setting_MoreGames();
  EXPECT_EQ(platform::Application::openedURLs(),
            (std::vector<std::string>{"market://details?id=org.velmora.game",
                                      "https://play.google.com/store/apps/details?id=org.velmora.game",
                                      "https://play.google.com/store/apps/developer?id=Velmora"}));
}

TEST_F(EndOfRun, TheBackKeyInTheRatingPromptPostpones) {
  g->config().SetRateGameTracker(0);
  g->config().SetCurrentSessionGames(5);
  gm().playerData.totalGamesPlayed = 20;
  endRunWithScore(5);
  ASSERT_EQ(gm().currentGameState, GameState::Pre_End);
  g->back();
  EXPECT_EQ(gm().currentGameState, GameState::End);
  // The 20 games set above plus the run just ended.
  EXPECT_EQ(g->config().GetRateGameTracker(), 21);
}

TEST_F(EndOfRun, AFreeRewardFollowsItsOddsAndResetsTheCounter) {
  int keys3 = 0, keys2 = 0, coins30 = 0, coins50 = 0;
  constexpr int draws = 1500;
  for (int i = 0; i < draws; ++i) {
    // The amounts are read anew for each draw, so the differences show that draw's reward alone.
    const int k = gm().playerData.keys, c = gm().playerData.currency;
    gm().GiveFreeReward();
    const int dk = gm().playerData.keys - k, dc = gm().playerData.currency - c;
    keys3 += dk == 3;
    keys2 += dk == 2;
    coins30 += dc == 30;
    coins50 += dc == 50;
  }
  // The sum falls short if a draw gives an amount other than these four.
  EXPECT_EQ(keys3 + keys2 + coins30 + coins50, draws);
  // For independent draws the share with odds of 0.4 has a standard deviation of about 0.013 over
  // 1500 draws, so the margin of 0.04 is roughly three of them. Fewer draws would need a wider
  // margin.
  EXPECT_NEAR(keys3 / double(draws), 0.1, 0.04);
  EXPECT_NEAR(keys2 / double(draws), 0.2, 0.04);
  EXPECT_NEAR(coins30 / double(draws), 0.4, 0.04);
  EXPECT_NEAR(coins50 / double(draws), 0.3, 0.04);
  EXPECT_EQ(g->config().GetFreeRewardCounter(), 0);
}

}  // namespace
}  // namespace velmora::test
