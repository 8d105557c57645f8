// Buttons are bound to the game flow by handler names. A walk through every screen of the real
// main scene, in both orientations, finds each button that would do nothing when pressed and
// each handler name that no button carries.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "flow_fixture.h"
#include "meta/shop_manager.h"
#include "platform/ui/layout.h"
#include "scenes/handler_bindings.h"
#include "ui/ui_manager.h"

namespace velmora::test {
namespace {

UIManager& ui() { return *UIManager::Instance(); }

std::string PathOf(const platform::SceneObject& object) {
  std::string path = object.name();
  for (const platform::Transform* t = object.transform().parent(); t; t = t->parent())
    path = t->gameObject()->name() + "/" + path;
  return path;
}

// What the walk has seen so far: every button by path, those without a listener apart.
struct Walk {
  platform::Engine& engine;
  std::set<std::string> seen, silent;
  std::vector<std::string> unreached;

  // Looks at every button of the scene, shown or not, after the step has settled.
  void look(const std::string& step, bool reached) {
    if (!reached) unreached.push_back(step);
    std::vector<platform::Button*> buttons;
    engine.findObjectsOfType(buttons, true);
    for (platform::Button* b : buttons) {
      const std::string path = PathOf(*b->gameObject());
      seen.insert(path);
      if (b->onClick.listenerCount() == 0) silent.insert(path);
    }
  }
};

std::string Joined(const auto& names) {
  std::string out;
  for (const auto& n : names) out += std::string(out.empty() ? "" : ", ") + std::string(n);
  return out.empty() ? "none" : out;
}

// The item cards of the shop's open section (buttons bound by the shop, not by name).
std::vector<platform::Button*> ShopCards() {
  std::vector<platform::Button*> out;
  ShopManager* shop = ShopManager::Instance();
  if (!shop) return out;
  for (auto* holder : {&shop->playerContentHolder, &shop->themeContentHolder, &shop->blockContentHolder})
    if (platform::GridLayoutGroup* h = holder->get(); h && h->gameObject()->activeSelf())
      h->gameObject()->getComponentsInChildren(out, false);
  return out;
}

void WalkEveryScreen(Game& g, Walk& walk) {
  GameManager& gm = g.gm();
  auto settle = [&] { g.advance(1.0); };
  auto at = [&](const char* step, UISections section) {
    settle();
    walk.look(step, ui().IsSectionOpen(section));
  };

  at("main menu", UISections::Main);
  gm._OpenProfileMenu();
  at("profile", UISections::Profile);
  gm._CloseProfileMenu();

  gm._OpenShop();
  at("shop", UISections::Shop);
  using Open = void (GameManager::*)();
  for (Open tab : {&GameManager::_OpenShopPlayerSection, &GameManager::_OpenShopThemeSection,
                   &GameManager::_OpenShopBlockSection}) {
    (gm.*tab)();
    settle();
    std::vector<platform::Button*> cards = ShopCards();
    walk.look("shop items", !cards.empty());
    // A card not owned yet shows the buy button with its price.
    if (cards.size() > 1) cards.back()->onClick.invoke();
    at("shop item chosen", UISections::Shop);
  }
  gm._OpenShopPowerupSection();
  at("shop power-ups", UISections::Shop);
  gm._CloseShop();

  gm._OpenChallengesMenu();
  at("challenges", UISections::Challenges);
  gm._CloseChallengesMenu();

  gm._OpenSettings();
  at("settings", UISections::Settings);
  gm._OpenHelpPanel();
  at("help", UISections::Help);
  gm._NextTipHelpPanel();
  at("help, second page", UISections::Help);
  gm._CloseHelpPanel();
  gm._OpenCreditsPanel();
  at("credits", UISections::Credits);
  gm._CloseCreditsPanel();
  gm._OpenAccessibilityPanel();
  settle();
  walk.look("accessibility", ui().IsAccessibilityPanelOpen());
  gm._CloseAccessibilityPanel();
  gm._CloseSettings();

  gm._OpenLeaderboardsMenu();
  settle();
  walk.look("leaderboards", platform::GameServices::get().isUIOpen());
  g.back();
  gm._OpenAchievementsMenu();
  settle();
  walk.look("achievements", platform::GameServices::get().isUIOpen());
  g.back();

  g.back();
  at("exit panel", UISections::Exit);
  gm._CloseExitPanel();

  ui().SetupUpdateAvailablePanel();
  at("update available", UISections::Notification);
  gm._CloseUpdateAvailablePanel();
  ui().SetupUpdateDetailsPanel();
  at("update details", UISections::Notification);
  gm._CloseUpdateDetailsPanel();
  ui().SetupRateUsPanel();
  at("rate us", UISections::Notification);
  gm._AskRatingsLater();
  settle();
  // The free-rewards button, when offered, opens the reward it grants.
  ui().EnableFreeRewardsButton();
  ui().freeRewardsButton->onClick.invoke();
  settle();
  walk.look("free reward", ui().freeRewardPanel->activeSelf());
  gm._CloseFreeRewardsPanel();

  gm.playerData.keys = 5;
  g.startRun();
  at("run", UISections::GameHUD);
  g.crash();
  g.step();
  walk.look("continue", ui().continueScreen->activeSelf());
  gm._ContinueWithKeyButton();
  g.step();
  walk.look("resume", ui().resumeScreen->activeSelf());
  gm._ResumeGameButton();
  g.hold(true);  // the first press after the countdown
  g.advance(4.0);
  g.hold(false);
  g.crash();
  g.step();
  gm._EndGameButton();
  at("end screen", UISections::EndScreen);
}

TEST(HandlerBindings, EveryButtonOfEveryScreenHasAHandlerAndEveryHandlerNameAButton) {
  for (int orientation : {0, 1}) {
    SCOPED_TRACE(orientation ? "landscape" : "portrait");
    TempDir dir;
    std::set<std::string> seen, silent;
    {
      // The first start shows the first-run menu and its tutorial.
      MainSceneOptions options;
      options.orientation = orientation;
      Game first(dir.path(), true, options);
      Walk walk{first.engine()};
      first.gm()._StartTutorial();
      first.advance(1.0);
      walk.look("first run", ui().IsSectionOpen(UISections::FirstRun));
      seen = walk.seen;
      silent = walk.silent;
      first.gm()._CloseFirstRunMenu();
      first.step();
    }
    MainSceneOptions options;
    options.orientation = orientation;
    Game g(dir.path(), true, options);
    g.settleServices();
    ASSERT_EQ(g.gm().playerData.orientationMode, orientation == 1);
    Walk walk{g.engine()};
    WalkEveryScreen(g, walk);
    walk.seen.insert(seen.begin(), seen.end());
    walk.silent.insert(silent.begin(), silent.end());

    EXPECT_TRUE(walk.unreached.empty()) << "screens the walk did not reach: " << Joined(walk.unreached);
    EXPECT_TRUE(walk.silent.empty()) << "buttons without a handler: " << Joined(walk.silent);

    // Both ways between the names the layouts give and the names the scene binds.
    const std::vector<std::string_view> names = HandlerNames();
    std::set<std::string> unknown, used;
    for (const ButtonBinding& b : ui().handlerButtons) {
      used.insert(b.handler);
      if (std::find(names.begin(), names.end(), b.handler) == names.end()) unknown.insert(b.handler);
    }
    std::vector<std::string_view> unused;
    for (std::string_view n : names)
      if (!used.contains(std::string(n))) unused.push_back(n);
    EXPECT_TRUE(unknown.empty()) << "buttons naming a handler the scene lacks: " << Joined(unknown);
    EXPECT_TRUE(unused.empty()) << "handler names no button uses: " << Joined(unused);
    EXPECT_GT(walk.seen.size(), 60u) << "the walk saw too few buttons to have opened every screen";
  }
}

}  // namespace
}  // namespace velmora::test
