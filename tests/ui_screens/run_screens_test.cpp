#include <gtest/gtest.h>

#include "platform/automation/ui_dump.h"
#include "screens_fixture.h"

namespace {

using namespace screens;
using velmora::CollectibleTypes;
using velmora::GameMode;

TEST(RunScreens, HudShowsScoreLivesAndBundles) {
  Screens s;
  UIManager& ui = *s.ui;
  ui.SetupGameHUD(57.26f, 2, 3);
  EXPECT_EQ(s.text(ui.scoreTextUI), "57.3");
  EXPECT_EQ(s.text(ui.healthHUDTextUI), "x2");
  EXPECT_EQ(s.text(ui.currencyHUDTextUI), "3");
  EXPECT_TRUE(s.active(ui.gameHUD));
  EXPECT_FALSE(s.active(ui.powerupHolder));
  ui.UpdateScoreinHUD(1);
  EXPECT_EQ(s.text(ui.scoreTextUI), "1.0");
  ui.ResetGameHUDCanvas();
  EXPECT_EQ(s.text(ui.scoreTextUI), "0.0");
  EXPECT_EQ(s.text(ui.healthHUDTextUI), "x1");
  EXPECT_EQ(s.text(ui.currencyHUDTextUI), "0");
  EXPECT_FALSE(s.active(ui.gameHUD));
}

TEST(RunScreens, PowerupIndicators) {
  Screens s;
  UIManager& ui = *s.ui;
  ui.SetupGameHUD(0, 1, 0);
  ui.EnablePowerup(CollectibleTypes::ExtraLife);
  EXPECT_TRUE(s.active(ui.powerupHolder)) << "any type shows the holder";
  EXPECT_FALSE(s.active(ui.score2x.powerupUI));
  EXPECT_FALSE(s.active(ui.shield.powerupUI));
  ui.EnablePowerup(CollectibleTypes::Shield);
  ui.UpdatePowerupTimer(CollectibleTypes::Shield, 0.25f);
  ui.UpdatePowerupTimer(CollectibleTypes::KeysBundle, 0.5f);
  EXPECT_TRUE(s.active(ui.shield.powerupUI));
  EXPECT_FLOAT_EQ(ui.shield.powerupTimer->fillAmount(), 0.25f);
  EXPECT_FLOAT_EQ(ui.score2x.powerupTimer->fillAmount(), 1);
  ui.DisablePowerup(CollectibleTypes::Shield);
  EXPECT_FALSE(s.active(ui.shield.powerupUI));
  EXPECT_TRUE(s.active(ui.powerupHolder)) << "the holder stays until every power-up is cleared";
  ui.DisableAllPowerups();
  EXPECT_FALSE(s.active(ui.powerupHolder));
  EXPECT_FLOAT_EQ(ui.shield.powerupTimer->fillAmount(), 1);
}

TEST(RunScreens, ContinueScreenButtons) {
  struct Case {
    bool enoughKeys;
    int keysRequired;
  };
  for (const Case& c : {Case{true, 1}, Case{false, 4}}) {
    Screens s;
    UIManager& ui = *s.ui;
    s.game->record.keys = 2, s.game->record.currency = 150;
    ui.SetupGameHUD(0, 1, 0);
    ui.SetContinueWithKeysButton(c.enoughKeys, c.keysRequired);
    ui.DisableContinueWithVideoButton();
    ui.SetupContinueScreen(s.game->record);
    s.t.advance(1);
    EXPECT_TRUE(ui.IsSectionOpen(UISections::GameHUD));
    EXPECT_TRUE(s.active(ui.continueScreen)) << "the HUD reset's close was cancelled";
    EXPECT_TRUE(s.active(ui.continueScreenButtons));
    EXPECT_EQ(ui.continueWithKeyButton->interactable(), c.enoughKeys);
    EXPECT_EQ(s.text(ui.keyCountLabelTextUI), std::to_string(c.keysRequired));
    EXPECT_EQ(s.text(ui.watchAdLabelTextUI), "No Ads...");
    EXPECT_EQ(ui.watchAdLabelTextUI->fontSize(), 30);
    EXPECT_FALSE(ui.continueWithVideoButton->interactable());
    EXPECT_EQ(s.text(ui.continueTimerTextUI), "0");
    EXPECT_TRUE(s.active(ui.currencyPanel));
    EXPECT_EQ(s.text(ui.keysTextUI), "2");
    EXPECT_EQ(s.text(ui.currencyTextUI), "150");
    EXPECT_FALSE(s.active(ui.gameHUD));
    ui.ContinueTimerUpdate(4);
    EXPECT_EQ(s.text(ui.continueTimerTextUI), "4");
  }
  Screens s;
  s.ui->EnableContinueWithVideoButton();
  EXPECT_EQ(s.text(s.ui->watchAdLabelTextUI), "Watch Ad");
  EXPECT_EQ(s.ui->watchAdLabelTextUI->fontSize(), 35);
  EXPECT_TRUE(s.ui->continueWithVideoButton->interactable());
}

TEST(RunScreens, ResumeScreenShowsTheButtonThenTheCountdown) {
  Screens s;
  UIManager& ui = *s.ui;
  ui.SetupGameHUD(10, 1, 0);
  ui.SetupContinueScreen(s.game->record);
  s.t.advance(0.5);
  ui.DisableContinueScreen();
  ui.SetupResumeScreen();
  EXPECT_TRUE(s.active(ui.resumeScreen));
  EXPECT_TRUE(s.active(ui.resumeScreenButton));
  EXPECT_FALSE(ui.resumetimerTextUI->gameObject()->activeSelf());
  EXPECT_FALSE(ui.IsSectionOpen(UISections::Currency));
  ui.ResumeGameTimerSetup();
  ui.ResumeTimerUpdate(3);
  EXPECT_FALSE(s.active(ui.resumeScreenButton));
  EXPECT_TRUE(ui.resumetimerTextUI->gameObject()->activeSelf());
  EXPECT_EQ(s.text(ui.resumetimerTextUI), "3");
  s.t.advance(0.5);
  EXPECT_FALSE(s.active(ui.continueScreen));
  ui.SetupGameHUD(10, 1, 0);
  EXPECT_FALSE(s.active(ui.resumeScreen));
  EXPECT_TRUE(s.active(ui.gameHUD));
}

TEST(RunScreens, EndScreenHeadlineAndBestLine) {
  struct Case {
    const char* name;
    GameMode mode;
    float best, score;
    const char* headline;
    const char* bestLine;
  };
  const Case cases[] = {
      {"record", GameMode::Normal, 40, 57.26f, "New Highscore", "Best: (Normal): 57.3"},
      {"tie", GameMode::Normal, 57.26f, 57.26f, "Your Score", "Best: (Normal): 57.3"},
      {"below", GameMode::Easy, 80, 12, "Your Score", "Best: (Easy): 80.0"},
      {"first run on hard", GameMode::Hard, 0, 0.4f, "New Highscore", "Best: (Hard): 0.4"},
  };
  for (const Case& c : cases) {
    Screens s;
    PlayerData& r = s.game->record;
    r.selectedDifficulty = static_cast<int>(c.mode);
    (c.mode == GameMode::Easy ? r.highScoreEasy : c.mode == GameMode::Hard ? r.highScoreHard : r.highScore) = c.best;
    r.keys = 3, r.currency = 210;
    s.ui->SetupEndScreen(r, c.score, 12, 5);
    s.ui->DisableDoubleRewardButton();
    EXPECT_EQ(s.text(s.ui->endScreenTextUI), c.headline) << c.name;
    EXPECT_EQ(s.text(s.ui->endScreenHighscoreTextUI), c.bestLine) << c.name;
    EXPECT_EQ(s.text(s.ui->endScreenScoreCurrencyTextUI), "+12");
    EXPECT_EQ(s.text(s.ui->endScreenBundleCurrencyTextUI), "+5");
    EXPECT_EQ(s.text(s.ui->currencyTextUI), "210");
    EXPECT_TRUE(s.ui->IsSectionOpen(UISections::EndScreen));
    EXPECT_EQ(s.ui->endScreenPanel->sizeDelta(), Vector2(1005, 1319.5f));
    EXPECT_FALSE(s.ui->doubleRewardButton->gameObject()->activeSelf());
  }
}

TEST(RunScreens, EndScreenRedrawnAfterTheBestWasRaised) {
  Screens s;
  PlayerData& r = s.game->record;
  r.highScore = 40;
  s.ui->SetupEndScreen(r, 57.26f, 10, 0);
  EXPECT_EQ(s.text(s.ui->endScreenTextUI), "New Highscore");
  r.highScore = 57.26f;
  s.ui->SetupEndScreen(r, 57.26f, 60, 0);
  EXPECT_EQ(s.text(s.ui->endScreenTextUI), "Your Score");
  EXPECT_EQ(s.text(s.ui->endScreenHighscoreTextUI), "Best: (Normal): 57.3");
  EXPECT_EQ(s.text(s.ui->endScreenScoreCurrencyTextUI), "+60");
}

TEST(RunScreens, AnUnknownDifficultyLeavesTheHeadlineBlank) {
  Screens s;
  s.game->record.selectedDifficulty = 7;
  s.ui->SetupEndScreen(s.game->record, 20, 1, 1);
  EXPECT_EQ(s.text(s.ui->endScreenTextUI), "");
  EXPECT_EQ(s.text(s.ui->endScreenScoreTextUI), "20.0");
}

TEST(RunScreens, DoubleRewardButtonGrowsTheDialog) {
  Screens s;
  s.ui->SetupEndScreen(s.game->record, 5, 1, 0);
  s.ui->EnableDoubleRewardButton();
  EXPECT_EQ(s.ui->endScreenPanel->sizeDelta(), Vector2(1005, 1493.1348f));
  EXPECT_TRUE(s.ui->doubleRewardButton->gameObject()->activeSelf());
}

// Opening the continue screen stops every value animation (a popup goes back out of sight);
// the corner routine of the close it cancels is a timed routine and goes on rounding the dialog.
TEST(RunScreens, OpeningTheContinueScreenStopsAnimationsAndTheCornersOfTheCancelledClose) {
  Screens s;
  UIManager& ui = *s.ui;
  ui.SetupGameHUD(0, 1, 0);
  s.t.advance(1);
  ui.EnableWarningPopup("You don't have enough coins");
  s.t.advance(0.15);
  ui.SetupContinueScreen(s.game->record);
  const float corner = ui.continuePanel->getComponent<Image>()->cornerFactor();
  EXPECT_FLOAT_EQ(corner, 2) << "the open sets the corner factor";
  EXPECT_FALSE(Tweens::isTweening(*ui.warningPopup->gameObject()));
  s.t.advance(0.3);
  EXPECT_EQ(ui.warningPopup->anchoredPosition(), Vector2(0, 200)) << "the popup is back at its rest place";
  EXPECT_FLOAT_EQ(ui.continuePanel->getComponent<Image>()->cornerFactor(), 2)
      << "the HUD reset's close rounds no corners of the panel that opened over it";
  s.t.advance(1);
  EXPECT_TRUE(s.active(ui.continueScreen));
  EXPECT_FLOAT_EQ(ui.continuePanel->getComponent<Image>()->cornerFactor(), 2);
}

struct FrozenPopupCase {
  const char* what;
  void (*show)(UIManager&);
  Ref<RectTransform> UIManager::*popup;
  double shownFor;  // seconds after its start at which it is on screen
};

// A popup on screen when a crash opens the continue screen must not stand frozen over the
// score, lives and coins through the countdown, the flight after it and the end screen.
TEST(RunScreens, APopupRunningWhenTheContinueScreenOpensLeavesTheScreen) {
  const FrozenPopupCase cases[] = {
      {"challenge", [](UIManager& ui) { ui.EnableChallengePopup("Get a score of 100 in Normal Mode"); },
       &UIManager::challengePopup, 1.0},
      {"warning", [](UIManager& ui) { ui.EnableWarningPopup("You don't have enough coins"); }, &UIManager::warningPopup,
       0.5},
      {"unlock",
       [](UIManager& ui) { ui.EnableShopUnlockedPopup("Sprites/Icons/PlayerSkins/s_2", velmora::ShopType::Player); },
       &UIManager::unlockedPopup, 0.8},
      {"multiplier, on screen", [](UIManager& ui) { ui.EnableScoreMultiplierPopup(); },
       &UIManager::scoreMultiplierPopup, 4.0},
      {"multiplier, still waiting", [](UIManager& ui) { ui.EnableScoreMultiplierPopup(); },
       &UIManager::scoreMultiplierPopup, 1.0},
      {"share", [](UIManager& ui) { ui.EnableSharePopup("Share text copied to the clipboard"); },
       &UIManager::sharePopup, 1.0},
  };
  for (const FrozenPopupCase& c : cases) {
    SCOPED_TRACE(c.what);
    Screens s;
    UIManager& ui = *s.ui;
    RectTransform& popup = *(ui.*(c.popup));
    const std::string name = popup.gameObject()->name();
    auto onScreen = [&] {
      const nlohmann::json dump = DumpInterface(s.t.engine());
      for (const auto& e : dump["elements"])
        if (e["path"].get<std::string>().find(name) != std::string::npos &&
            e["rect"]["y"].get<float>() + e["rect"]["height"].get<float>() > 0)
          return true;
      return false;
    };
    ui.SetupGameHUD(10, 1, 0);
    s.t.advance(1);
    EXPECT_FALSE(onScreen()) << "out of sight before it starts";
    c.show(ui);
    s.t.advance(c.shownFor);
    EXPECT_EQ(onScreen(), c.shownFor > 1.5 || c.popup != &UIManager::scoreMultiplierPopup) << "at the crash";
    ui.SetupContinueScreen(s.game->record);
    s.t.advance(5.5);  // the countdown
    EXPECT_FALSE(onScreen()) << "not over the continue screen";
    EXPECT_FALSE(Tweens::isTweening(*popup.gameObject()));
    ui.DisableContinueScreen();
    ui.SetupGameHUD(12, 1, 0);
    s.t.advance(4);
    EXPECT_FALSE(onScreen()) << "not over the flight after it";
    ui.SetupEndScreen(s.game->record, 12, 1, 0);
    s.t.advance(1);
    EXPECT_FALSE(onScreen()) << "not over the end screen";
  }
}

}  // namespace
