// Each screen opens with its keys' focus on the element a player would press first: a
// panel's main button, a dialog's safe answer.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "flow_fixture.h"
#include "meta/challenges_manager.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "ui/ui_manager.h"

namespace velmora::test {
namespace {

// Opens one screen after another and compares the name of the focused object with the expected
// one. Every case has its own directory and game, waits out the sign-in time, opens its screen and
// lets the panel finish growing before the focus is read. A second test holds the sign-in open to
// see where the focus stays until the start button can be pressed.
TEST(FirstFocus, EachScreenOpensOnItsMainButtonOrItsSafeAnswer) {
  struct Case {
    const char* screen;
    std::function<void(Game&)> open;
    const char* focused;
  };
  const Case cases[] = {
      {"main menu", [](Game&) {}, "StartButton"},
      {"exit dialog", [](Game& g) { g.back(); }, "No"},
      {"profile", [](Game& g) { g.gm()._OpenProfileMenu(); }, "Leaderboards"},
      {"shop", [](Game& g) { g.gm()._OpenShop(); }, "SkinsTab"},
      {"settings", [](Game& g) { g.gm()._OpenSettings(); }, "Music"},
      {"help",
       [](Game& g) {
         g.gm()._OpenSettings();
         g.advance(1);
         g.gm()._OpenHelpPanel();
       },
       "Next"},
      {"accessibility",
       [](Game& g) {
         g.gm()._OpenSettings();
         g.advance(1);
         g.gm()._OpenAccessibilityPanel();
       },
       "ReducedFlashing"},
      {"challenges", [](Game& g) { g.gm()._OpenChallengesMenu(); }, "CompleteByCoins"},
      {"challenges, none left to complete",
       [](Game& g) {
         // With the multiplier at its top level there is nothing left to buy, so the focus is
         // expected on Close and no longer on CompleteByCoins.
         g.gm().playerData.scoreMultiplierLevel = ChallengesManager::kMaxLevel;
         g.gm()._OpenChallengesMenu();
       },
       "Close"},
      {"credits",
       [](Game& g) {
         g.gm()._OpenSettings();
         g.advance(1);
         g.gm()._OpenCreditsPanel();
       },
       "Close"},
      {"update offered", [](Game&) { UIManager::Instance()->SetupUpdateAvailablePanel(); }, "Later"},
      {"rating asked", [](Game&) { UIManager::Instance()->SetupRateUsPanel(); }, "Later"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    FirstStartDone(dir.path());
    Game g(dir.path());
    g.advance(g.gm().signInTimeout + 0.5);  // "Tap to Start" can be pressed
    c.open(g);
    g.advance(1.5);  // the panel has grown in
    platform::Selectable* f = platform::UISystem::of(g.engine()).focus().focused();
    // A missing focus becomes a readable name, so the case fails with a message and not on a null
    // pointer.
    EXPECT_EQ(f ? f->gameObject()->name() : "<nothing>", c.focused) << c.screen;
  }
}

TEST(FirstFocus, WhileTheStartReadsLoadingTheFocusWaitsElsewhereThenTakesIt) {
  TempDir dir;
  FirstStartDone(dir.path());
  // Declared before the game so that the silent service is in place at launch and is removed only
  // after the game is gone.
  SilentSignIn silent;
  Game g(dir.path());
  g.step(30);
  platform::FocusNavigator& focus = platform::UISystem::of(g.engine()).focus();
  ASSERT_NE(focus.focused(), nullptr);
  EXPECT_NE(focus.focused()->gameObject()->name(), "StartButton") << "not on a control that cannot be pressed";
  // The sign-in never answers here, so only the timeout can release the start button.
  g.advance(g.gm().signInTimeout + 0.1);
  ASSERT_NE(focus.focused(), nullptr);
  EXPECT_EQ(focus.focused()->gameObject()->name(), "StartButton");
}

}  // namespace
}  // namespace velmora::test
