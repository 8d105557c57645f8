// The flow through the real interface: what the player sees at start-up, on the continue
// screen and in the menus, with the buttons bound as the scene binds them.

#include <gtest/gtest.h>

#include "flow_fixture.h"
#include "ui/ui_manager.h"

namespace velmora::test {
namespace {

// These tests press the scene's bound buttons and read back the labels, open sections and button
// states that result. ui() looks the manager up on every call, so after a scene reload the helpers
// work on the new interface rather than on the one that went away. press finds a button by the
// name of its handler, and tapLabel reads the start control's text. Between an action and its
// check the tests usually step some frames or advance simulated time, so the interface can follow
// the game state.
UIManager& ui() { return *UIManager::Instance(); }

std::string tapLabel() {
  platform::SceneObject* label = ui().primary->tapToStartTextUI.get();
  auto* text = label ? label->getComponent<platform::Text>() : nullptr;
  // A missing label or text component reads as an empty string, so the comparison in the test
  // fails instead of the program crashing.
  return text ? text->text() : "";
}

// Presses every button bound to the handler, as a click would.
void press(std::string_view handler) {
  auto buttons = ui().HandlerButtons(handler);
  // Guards the front() below against an empty list. A failed ASSERT leaves only this function; the
  // calling test goes on.
  ASSERT_FALSE(buttons.empty()) << handler;
  // Only the first of the bound buttons fires, so the handler runs once even where several buttons
  // share it.
  buttons.front()->onClick.invoke();
}

TEST(Screens, TheFirstStartShowsTheFirstRunMenuAndItsCloseButtonLeadsToTheMenu) {
  TempDir dir;
  Game g(dir.path());
  g.step(30);
  EXPECT_TRUE(ui().IsSectionOpen(UISections::FirstRun));
  EXPECT_FALSE(ui().IsSectionOpen(UISections::Main));
  press("_CloseFirstRunMenu");
  g.step(30);
  EXPECT_EQ(g.gm().currentGameState, GameState::Main);
  EXPECT_TRUE(ui().IsSectionOpen(UISections::Main));
}

TEST(Screens, TheStartControlReadsLoadingUntilTheSignInTimesOutThenTapToStart) {
  TempDir dir;
  FirstStartDone(dir.path());
  // Made before the game, so the sign-in is already silent when the scene first asks for it.
  SilentSignIn silent;
  Game g(dir.path());
  EXPECT_EQ(tapLabel(), "Loading...");
  g.advance(g.gm().signInTimeout + 0.1);
  EXPECT_EQ(tapLabel(), "Tap to Start");
  // Stands for a run finished in this session, which is what lets the reloaded scene skip the wait
  // although the sign-in is still silent.
  g.config().SetCurrentSessionGames(1);
  g.gm().ResetScene();
  g.step(2);
  EXPECT_EQ(tapLabel(), "Tap to Start") << "at once after a run of this session";
}

TEST(Screens, TheContinueScreenCountsFiveToOneAndTheEndScreenFollows) {
  TempDir dir;
  FirstStartDone(dir.path());
  Game g(dir.path());
  g.startRun();
  g.crash();
  std::vector<std::string> shown;
  for (int s = 0; s < 5; ++s) {
    // Read before the second passes, so the first sample is the full 5 and the last is the 1 shown
    // from the fourth second on.
    shown.push_back(ui().continueTimerTextUI->text());
    g.advance(1.0);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
  // The five advances land right on the end of the countdown; two more frames carry the game past
  // it.
  g.step(2);
  EXPECT_EQ(g.gm().currentGameState, GameState::End);
  EXPECT_TRUE(ui().IsSectionOpen(UISections::EndScreen));
}

TEST(Screens, TheKeyButtonIsOfferedOnlyWithEnoughKeysAndTheResumeCountdownShowsThreeToOne) {
  TempDir dir;
  FirstStartDone(dir.path());
  Game g(dir.path());
  // Exactly the price of the first continue. Paying leaves 0 keys and raises the price to 2, which
  // is why the button is off after the second crash.
  g.gm().playerData.keys = 1;
  g.startRun();
  g.crash();
  g.step();
  EXPECT_TRUE(ui().continueWithKeyButton->interactable());
  EXPECT_FALSE(ui().continueWithVideoButton->interactable());
  press("_ContinueWithKeyButton");
  press("_ResumeGameButton");
  std::vector<std::string> shown;
  for (int s = 0; s < 3; ++s) {
    shown.push_back(ui().resumetimerTextUI->text());
    g.advance(1.0);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
  g.step();
  // The end of the countdown does not resume the run by itself: the game waits for a press, given
  // by the hold below.
  EXPECT_TRUE(g.gm().IsAwaitingFirstPress());
  g.hold(true);
  g.step();
  EXPECT_TRUE(g.gm().isGameStarted);
  g.crash();
  g.step();
  EXPECT_FALSE(ui().continueWithKeyButton->interactable()) << "no keys left for a continue that costs 2";
}

TEST(Screens, MenuButtonsOpenTheirSectionsAndTheBackKeyReturns) {
  TempDir dir;
  FirstStartDone(dir.path());
  Game g(dir.path());
  const std::pair<const char*, UISections> menus[] = {
      {"_OpenSettings", UISections::Settings}, {"_OpenShop", UISections::Shop},
      {"_OpenChallengesMenu", UISections::Challenges}, {"_OpenProfileMenu", UISections::Profile}};
  for (auto [handler, section] : menus) {
    SCOPED_TRACE(handler);
    press(handler);
    g.step(30);
    EXPECT_EQ(g.gm().currentGameState, GameState::Main_Sub);
    EXPECT_TRUE(ui().IsSectionOpen(section));
    // Back in the main menu, each pass of the loop starts from the same state as the first.
    g.back();
    g.step(30);
    EXPECT_EQ(g.gm().currentGameState, GameState::Main);
    EXPECT_TRUE(ui().IsSectionOpen(UISections::Main));
  }
}

// The end screen is drawn before the best is raised, so it can tell a new best.
TEST(Screens, TheEndScreenNamesANewBestAndShowsBothCoinLines) {
  TempDir dir;
  FirstStartDone(dir.path());
  Game g(dir.path());
  g.gm().playerData.highScore = 10;
  g.gm().score2CurrencyCoversionRate = 0.5f;
  g.startRun();
  g.gm().AddBundles(CollectibleTypes::CurrencyBundle, 7);
  g.crash();
  // Set once the run has stopped, so the amounts are exact: 12.5 × 0.5 = 6.25 is shown as +6, next
  // to the 7 coins picked up.
  g.gm().currentScore = 12.5f;
  press("_EndGameButton");
  g.step();
  EXPECT_EQ(ui().endScreenTextUI->text(), "New Highscore");
  EXPECT_EQ(ui().endScreenScoreCurrencyTextUI->text(), "+6");
  EXPECT_EQ(ui().endScreenBundleCurrencyTextUI->text(), "+7");
  // From here on the best equals the score, so comparing the two again could no longer tell a new
  // best; the redraws below must remember it.
  EXPECT_FLOAT_EQ(g.gm().playerData.highScore, 12.5f);
  // Redraws come after the best was raised: the double reward, and a rating answer.
  press("EndScreenExtraRewards");
  g.step();
  EXPECT_EQ(ui().endScreenTextUI->text(), "New Highscore");
  EXPECT_EQ(ui().endScreenScoreCurrencyTextUI->text(), "+56");
  g.gm().SetupRateGame();
  g.gm()._AskRatingsLater();
  g.step();
  EXPECT_EQ(ui().endScreenTextUI->text(), "New Highscore");
}

TEST(Screens, ARunBelowTheBestSaysYourScoreOnEveryDraw) {
  TempDir dir;
  FirstStartDone(dir.path());
  Game g(dir.path());
  g.gm().playerData.highScore = 50;
  g.startRun();
  g.crash();
  g.gm().currentScore = 12.5f;
  press("_EndGameButton");
  g.step();
  EXPECT_EQ(ui().endScreenTextUI->text(), "Your Score");
  // Called directly to force another draw, now that the run has already been settled.
  g.gm().EndScreenExtraRewards();
  EXPECT_EQ(ui().endScreenTextUI->text(), "Your Score");
}

TEST(Screens, AnUpdateAfterAVersionChangeShowsTheDetailsPanel) {
  TempDir dir;
  FirstStartDone(dir.path());
  // The temporary game only supplies the stored record, and is gone at the end of this statement,
  // before the next game opens the directory.
  WriteSave(dir.path(), Game(dir.path()).saved(), "0.0.1");
  Game g(dir.path());
  g.step(30);
  EXPECT_TRUE(ui().IsSectionOpen(UISections::Notification));
  EXPECT_TRUE(ui().updateDetailsPanel->activeSelf());
}

}  // namespace
}  // namespace velmora::test
