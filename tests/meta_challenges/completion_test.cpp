// Completing challenges from the menu (for coins, the refused ad, the reward) and the set's
// completion raising the multiplier level, up to the finished view at level 10.

#include <functional>

#include "challenges_fixture.h"

namespace velmora::test {
namespace {

using CT = CollectibleTypes;

struct Completion : ChallengesTest {
  void SetUp() override {
    ChallengesTest::SetUp();
    useCatalogue({Collect("a", CT::KeysBundle, 4), Collect("b", CT::Shield, 3), Score("c", 500), Collect("d", CT::KeysBundle, 4),
                  Score("e", 800), Collect("f", CT::CurrencyBundle, 9)});
    setSlots({"a", "b", "c"}, {1, 0, -1});
    gm()._OpenChallengesMenu();
  }
  platform::Button* coinsButton(size_t j) { return row(j).completeByCoinsButton->getComponent<platform::Button>(); }
};

TEST_F(Completion, ThePriceFollowsTheLevelAndTooFewCoinsIsRefused) {
  struct Case {
    int level;
    int coins;
    bool bought;
  };
  const Case cases[] = {{1, 100, true}, {3, 99, false}, {4, 200, true}, {4, 199, false},
                        {6, 250, true}, {7, 299, false}, {7, 300, true}, {9, 1000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.coins << " coins");
    rec().scoreMultiplierLevel = c.level;
    rec().completedChallengeIDs.clear();
    setSlots({"a", "b", "c"}, {1, 0, -1});
    const int price = ChallengesManager::PriceForLevel(c.level);
    EXPECT_EQ(TextOf(row(1).completeByCoinsButton.get(), 2), std::to_string(price));
    rec().currency = c.coins;
    g->audio().clear();
    coinsButton(1)->press();
    EXPECT_EQ(completed("b"), c.bought);
    EXPECT_EQ(rec().currency, c.bought ? c.coins - price : c.coins);
    EXPECT_EQ(g->audio().playsOf(clips::uiDeny), c.bought ? 0 : 1);
    if (c.bought) {
      EXPECT_EQ(g->saved().currency, c.coins - price);
      EXPECT_TRUE(row(1).completedButton->activeSelf()) << "the row shows it done";
      EXPECT_FALSE(row(1).completeByCoinsButton->activeSelf());
      EXPECT_EQ(cm().selectedChallengeButton, -1);
    } else {
      EXPECT_EQ(popupText(ui().warningPopup), "You don't have enough coins");
      EXPECT_TRUE(row(1).completeByCoinsButton->activeSelf());
    }
  }
  EXPECT_EQ(ChallengesManager::PriceForLevel(4), 200);
}

TEST_F(Completion, ADoneSlotIsNeverChargedOrCompletedAgain) {
  rec().currency = 1000;
  coinsButton(0)->press();
  ASSERT_TRUE(completed("a"));
  ASSERT_EQ(rec().currency, 900);
  struct Case {
    const char* what;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"the same button again", [&] { gm()._Challenge1_CompleteByCoin(); }},
      {"a slot out of range", [&] { cm().CompleteWithCoins(3); }},
      {"a negative slot", [&] { cm().CompleteWithCoins(-1); }},
      {"completing its ID again", [&] { EXPECT_FALSE(cm().CompleteChallenge("a")); }},
      {"an ID that is in no slot", [&] { EXPECT_FALSE(cm().CompleteChallenge("d")); }},
      {"the reward with the slot selected", [&] { cm().selectedChallengeButton = 0; gm().ChallengesRewardByAd(); }},
      {"a pickup for it", [&] { gm().AddBundles(CT::KeysBundle, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    EXPECT_EQ(rec().currency, 900);
    EXPECT_EQ(rec().completedChallengeIDs, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(completed("d"));
  }
  EXPECT_EQ(rec().scoreMultiplierLevel, 1);
}

TEST_F(Completion, TwoPressesInOneFrameChargeOnce) {
  rec().currency = 1000;
  coinsButton(2)->press();
  coinsButton(2)->press();
  EXPECT_EQ(rec().currency, 900);
  EXPECT_TRUE(completed("c"));
}

TEST_F(Completion, TheAdButtonsRefuseAndChangeNothing) {
  rec().currency = 1000;
  g->audio().clear();
  for (void (GameManager::*handler)() : {&GameManager::_Challenge1_CompleteByAd, &GameManager::_Challenge2_CompleteByAd,
                                         &GameManager::_Challenge3_CompleteByAd}) {
    (gm().*handler)();
    EXPECT_EQ(popupText(ui().warningPopup), "No Ads available right now...");
  }
  EXPECT_EQ(g->audio().playsOf(clips::uiDeny), 3);
  EXPECT_EQ(rec().currency, 1000);
  EXPECT_TRUE(rec().completedChallengeIDs.empty());
  EXPECT_EQ(cm().selectedChallengeButton, -1);
  gm().ChallengesRewardByAd();
  EXPECT_TRUE(rec().completedChallengeIDs.empty()) << "the reward with no slot selected does nothing";
}

TEST_F(Completion, TheRewardCompletesTheSelectedSlotAndMarksIt) {
  cm().selectedChallengeButton = 1;
  gm().ChallengesRewardByAd();
  EXPECT_TRUE(completed("b"));
  EXPECT_EQ(status(1), -2);
  EXPECT_EQ(cm().selectedChallengeButton, -1);
  EXPECT_EQ(g->saved().currentChallengeStatuses.at(1), -2);
}

TEST_F(Completion, TheThirdCompletionRaisesTheLevelAndSavesTheRaise) {
  rec().scoreMultiplierLevel = 3;
  rec().currency = 1000;
  coinsButton(0)->press();
  coinsButton(1)->press();
  EXPECT_EQ(rec().scoreMultiplierLevel, 3);
  g->audio().clear();
  cm().CompleteChallenge("c");
  EXPECT_EQ(rec().scoreMultiplierLevel, 4);
  EXPECT_EQ(g->saved().scoreMultiplierLevel, 4) << "the raise is in the file with the third completion";
  EXPECT_EQ(g->audio().playsOf(clips::reward), 2) << "one for the challenge, one for the raise";
  EXPECT_EQ(popupText(ui().scoreMultiplierPopup), "x4");
  EXPECT_EQ(popupText(ui().challengePopup), "Get a score of 500 in Normal Mode");
}

TEST_F(Completion, LevelNineToTenClearsTheSlotsAndShowsTheFinishedViewFromThenOn) {
  useCatalogue({Collect("k1", CT::KeysBundle, 1), Collect("k2", CT::KeysBundle, 1), Collect("k3", CT::KeysBundle, 1),
                Collect("k4", CT::KeysBundle, 1)});
  rec().scoreMultiplierLevel = 9;
  setSlots({"k1", "k2", "k3"}, {0, 0, 0});
  gm()._CloseChallengesMenu();
  g->startRun();
  gm().AddBundles(CT::KeysBundle, 1);
  EXPECT_EQ(rec().scoreMultiplierLevel, 10);
  EXPECT_EQ(rec().currentChallengeIDs, (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(rec().currentChallengeStatuses, (std::vector<int>{-1, -1, -1}));
  const PlayerData saved = g->saved();
  EXPECT_EQ(saved.scoreMultiplierLevel, 10);
  EXPECT_EQ(saved.currentChallengeIDs, (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(popupText(ui().scoreMultiplierPopup), "x10");

  endRunAndReload();
  gm()._OpenChallengesMenu();
  EXPECT_EQ(rec().currentChallengeIDs, (std::vector<std::string>{"", "", ""})) << "no new set is drawn";
  EXPECT_FALSE(cm().challengesHolder->activeSelf());
  EXPECT_FALSE(cm().currentChallengeSetsProgress->gameObject()->activeSelf());
  EXPECT_TRUE(cm().completedPlaceholder->activeSelf());
  EXPECT_TRUE(cm().maxLevelReachedPlaceholder->activeSelf());
  EXPECT_EQ(cm().scoreMultiplierLevelTextUI->text(), "x10");
  cm().UpgradeMultiplier();
  EXPECT_EQ(rec().scoreMultiplierLevel, 10) << "never above 10";
}

}  // namespace
}  // namespace velmora::test
