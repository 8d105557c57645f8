// The menu, the run's screens, the tutorial, the counters and the small dialogs, opened in the
// real main scene on the smallest window players use, both ways round: every text is drawn at
// least 14 pixels high and everything a player presses is at least 44 pixels each way.

#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "flow_fixture.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "ui/ui_manager.h"
#include "ui/widget_refs.h"

namespace velmora::test {
namespace {

using platform::SceneObject;

// A list of steps takes one game from the first-run tutorial to the end screen; after each step
// the canvas it names is searched recursively for its smallest text and smallest pressable
// element. A second test compares where elements stand before, during and after a turn to
// landscape. Turning takes two calls, OrientationManager for the arrangement and setScreenSize for
// the window, followed by frames for the layout to settle. The steps share the game and each
// closes what the one before it opened, so their order matters.
constexpr float kTextFloor = 14;
constexpr float kTargetFloor = 44;

UIManager& ui() { return *UIManager::Instance(); }

std::string PathOf(const SceneObject& o) {
  std::string path = o.name();
  // Parents are put in front while walking up, so the path reads from the scene's root down and
  // tells apart objects of the same name in a failure message.
  for (const platform::Transform* t = o.transform().parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
  return path;
}

// The smallest drawn text and the smallest pressable element under a layer, in window pixels.
struct Smallest {
  // Starts far above any real size, so the first element measured takes its place. The counts
  // below tell an empty layer from a good one.
  float text = 1e9f, target = 1e9f;
  std::string textPath, targetPath;
  int texts = 0, targets = 0;
};

void Measure(SceneObject& o, Smallest& out) {
  // Nothing under an inactive object is drawn, so the whole branch is left out.
  if (!o.activeSelf()) return;
  // Text that is disabled, fully transparent or made up of spaces and line breaks shows nothing
  // and would spoil the minimum.
  if (auto* text = o.getComponent<platform::Text>();
      text && text->enabled() && text->drawColor().a > 0 && text->text().find_first_not_of(" \n") != std::string::npos) {
    // The font size is in the object's own units and lossyScale brings in the scale of all its
    // parents. Size 20 at a scale of 0.8 is 16 pixels and passes; at 0.6 it is 12 and fails. The
    // absolute value keeps a mirrored object from giving a negative height.
    const float px = static_cast<float>(text->resolvedFontSize()) * std::abs(o.transform().lossyScale().y);
    ++out.texts;
    if (px < out.text) out.text = px, out.textPath = PathOf(o) + " \"" + text->text() + "\"";
  }
  if (auto* press = o.getComponent<platform::Selectable>(); press && press->enabled()) {
    const platform::Rect r = platform::RectTransform::of(o).worldRect();
    // The shorter side decides, since the floor holds both ways: a button of 200 by 40 counts as
    // 40 and fails.
    const float side = std::min(r.width, r.height);
    ++out.targets;
    if (side < out.target) out.target = side, out.targetPath = PathOf(o);
  }
  for (platform::Transform* child : o.transform().children()) Measure(*child->gameObject(), out);
}

struct Step {
  const char* name;
  std::function<void(Game&)> open;
  // Asked for only after the step has opened its screen.
  std::function<SceneObject*()> layer;
  bool pressable;  // the screen has something to press
};

void Press(std::string_view handler) {
  // The button is found by the handler it is wired to and its click is invoked, so a step fails if
  // no button leads to that handler. An empty list ends this function only, before front() is used
  // on it.
  auto buttons = ui().HandlerButtons(handler);
  ASSERT_FALSE(buttons.empty()) << handler;
  buttons.front()->onClick.invoke();
}

// In the order a player meets them, on one game.
const std::vector<Step>& Steps() {
  // Built once and shared by both orientations. That works because the lambdas call ui() when they
  // run and so reach the game of that moment, not the one that was alive when the list was built.
  static const std::vector<Step> steps = {
      {"first run welcome", [](Game&) {}, [] { return ui().firstRunMenuCanvas.get(); }, true},
      {"first run page", [](Game&) { Press("_StartTutorial"); }, [] { return ui().firstRunMenuCanvas.get(); }, true},
      {"first run later page", [](Game&) { Press("_NextTip"); Press("_NextTip"); },
       [] { return ui().firstRunMenuCanvas.get(); }, true},
      {"first run end", [](Game&) { ui().EnableTutorialEndContent(); }, [] { return ui().firstRunMenuCanvas.get(); },
       true},
      {"main menu", [](Game&) { Press("_CloseFirstRunMenu"); }, [] { return ui().mainCanvas.get(); }, true},
      {"currency panel", [](Game&) { ui().EnableFreeRewardsButton(); }, [] { return ui().currencyPanelCanvas.get(); },
       true},
      {"free reward", [](Game&) { ui().SetupFreeRewardPanel(CollectibleTypes::CurrencyBundle, 500); },
       [] { return ui().currencyPanelCanvas.get(); }, true},
      {"exit panel", [](Game& g) { Press("_CloseFreeRewardsPanel"); g.step(30); g.back(); },
       [] { return ui().exitPanelCanvas.get(); }, true},
      {"update available", [](Game&) { Press("_CloseExitPanel"); ui().SetupUpdateAvailablePanel(); },
       [] { return ui().notificationCanvas.get(); }, true},
      {"update details", [](Game&) { Press("_CloseUpdateAvailablePanel"); ui().SetupUpdateDetailsPanel(); },
       [] { return ui().notificationCanvas.get(); }, true},
      {"rate us", [](Game&) { Press("_CloseUpdateDetailsPanel"); ui().SetupRateUsPanel(); },
       [] { return ui().notificationCanvas.get(); }, true},
      {"game HUD",
       [](Game& g) {
         // The rating panel is closed and given time to go before the run starts. The shield is
         // switched on so that the powerup's counter is active and measured with the rest.
         Press("_AskRatingsLater");
         g.step(30);
         g.startRun();
         g.step(10);
         ui().EnablePowerup(CollectibleTypes::Shield);
       },
       [] { return ui().gameHUDCanvas.get(); }, false},
      {"continue", [](Game& g) { g.crash(); }, [] { return ui().gameHUDCanvas.get(); }, true},
      {"end screen", [](Game&) { Press("_EndGameButton"); }, [] { return ui().endScreenCanvas.get(); }, true},
      {"end screen with the extra reward", [](Game&) { ui().EnableDoubleRewardButton(); },
       [] { return ui().endScreenCanvas.get(); }, true},
  };
  return steps;
}

class RunAndMenuFloors : public ::testing::TestWithParam<bool> {};

TEST_P(RunAndMenuFloors, EveryScreenIsReadableAndPressableOnTheSmallestWindow) {
  const bool landscape = GetParam();
  TempDir dir;
  Game g(dir.path());  // a first start: the tutorial is up
  // Both calls are needed: the first picks the arrangement, the second gives the UI the window it
  // is laid out in.
  g.gm().OrientationManager(landscape);
  platform::UISystem::of(g.engine()).setScreenSize(landscape ? platform::Vector2{960, 540} : platform::Vector2{540, 960});
  g.step(30);
  for (const Step& step : Steps()) {
    SCOPED_TRACE(step.name);
    step.open(g);
    g.step(40);  // the panels' opening animations have run out
    SceneObject* layer = step.layer();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(layer->activeInHierarchy());
    Smallest s;
    Measure(*layer, s);
    // With no text at all the minimum would still be 1e9 and pass the floor, so an empty layer has
    // to stop the test here. The targets have the same guard.
    ASSERT_GT(s.texts, 0);
    EXPECT_GE(s.text, kTextFloor) << s.textPath;
    // The HUD in flight has nothing to press and is measured for its text only.
    if (step.pressable) {
      ASSERT_GT(s.targets, 0);
      EXPECT_GE(s.target, kTargetFloor) << s.targetPath;
    }
  }
}

platform::Rect RectAt(SceneObject* layer, std::string_view path) {
  SceneObject* o = layer ? ObjectAt(*layer, path) : nullptr;
  // An object that is not found gives an empty rectangle at the origin.
  return o ? platform::RectTransform::of(*o).worldRect() : platform::Rect{};
}

// The wide window's own arrangement: the HUD along the top edge, the menu's controls left and
// right of the middle; and turning back to portrait gives every element its portrait place.
TEST(RunAndMenuLayouts, LandscapeUsesTheWidthAndPortraitComesBackAsItWas) {
  TempDir dir;
  FirstStartDone(dir.path());
  Game g(dir.path());
  auto& screen = platform::UISystem::of(g.engine());
  const auto turn = [&](bool landscape) {
    g.gm().OrientationManager(landscape);
    screen.setScreenSize(landscape ? platform::Vector2{960, 540} : platform::Vector2{540, 960});
    g.step(40);
  };
  turn(false);
  g.step(30);
  const char* hud[] = {"GameHUD/Target", "GameHUD/PowerupHolder", "ContinueScreen/ContinuePanel/ContinueButtons/EndRun"};
  // Where each stands in its parent (the layers not on screen keep their last scale).
  const auto placeOf = [](SceneObject* layer, std::string_view path) {
    SceneObject* o = layer ? ObjectAt(*layer, path) : nullptr;
    if (!o) return std::array<platform::Vector2, 4>{};
    const auto& r = platform::RectTransform::of(*o);
    // Anchors, position and size describe the place within the parent and do not change with the
    // canvas scale, so portrait values taken earlier can be compared exactly.
    return std::array<platform::Vector2, 4>{r.anchorMin(), r.anchorMax(), r.anchoredPosition(), r.sizeDelta()};
  };
  std::vector<std::array<platform::Vector2, 4>> portrait;
  // Recorded before the first turn to landscape, as this is what the last part must find again.
  for (const char* path : hud) portrait.push_back(placeOf(ui().gameHUDCanvas.get(), path));
  const auto exitYes = placeOf(ui().exitPanelCanvas.get(), "ExitPanel/Yes");

  SceneObject* picture = ObjectAt(*ui().firstRunMenuCanvas, "FirstRunMenu/TutorialStart/Welcome/Picture");
  ASSERT_NE(picture, nullptr);
  const auto picturePlace = placeOf(ui().firstRunMenuCanvas.get(), "FirstRunMenu/TutorialStart/Welcome/Picture");

  turn(true);
  EXPECT_GT(picture->transform().localScale().x, 1) << "the tutorial's picture fills its half of the wide dialog";
  ui().SetupMainMenu(g.gm().playerData);  // as on the way back from the settings
  g.step(10);
  SceneObject* menu = ui().landscape.mainMenu.get();
  ASSERT_TRUE(menu && menu->activeInHierarchy());
  // The right edge is tested, so the whole control must lie in the left 40 percent: below 384 of
  // 960 pixels.
  for (const char* left : {"PreviousMode", "NextMode", "Leaderboards", "Achievements"})
    EXPECT_LT(RectAt(menu, left).max().x, 960 * 0.4f) << left << " stands left of the middle";
  for (int i = 0; i < 4; ++i) {
    // For the tiles it is the left edge that counts, and it must lie beyond 576, which leaves the
    // middle fifth of the window free.
    const platform::Rect tile = platform::RectTransform::of(*ui().landscape.buttonHolder->transform().child(i)->gameObject()).worldRect();
    EXPECT_GT(tile.x, 960 * 0.6f) << "tile " << i << " stands right of the middle";
  }
  g.startRun();
  g.step(10);
  SceneObject* layer = ui().gameHUDCanvas.get();
  const platform::Rect score = RectAt(layer, "GameHUD/Score");
  for (const char* path : {"GameHUD/Target", "GameHUD/Lives", "GameHUD/Coins"}) {
    const platform::Rect r = RectAt(layer, path);
    // Two spans overlap when each one's top is above the other's bottom. A score from 480 to 520
    // and coins from 500 to 530 share a row; coins from 430 to 470 would fail the first check.
    EXPECT_GT(r.max().y, score.min().y) << path << " on the score's row";
    EXPECT_LT(r.min().y, score.max().y) << path << " on the score's row";
  }
  const platform::Rect target = RectAt(layer, "GameHUD/Target");
  EXPECT_GT(target.x, score.max().x) << "the target right of the score";

  turn(false);
  // Compared for equality without a tolerance: the portrait values must be put back as they were,
  // not worked out again from the landscape ones.
  for (size_t i = 0; i < std::size(hud); ++i) EXPECT_EQ(placeOf(layer, hud[i]), portrait[i]) << hud[i];
  EXPECT_EQ(placeOf(ui().exitPanelCanvas.get(), "ExitPanel/Yes"), exitYes);
  EXPECT_EQ(picture->transform().localScale(), platform::Vector3(1)) << "the tutorial's picture at its own size";
  EXPECT_EQ(placeOf(ui().firstRunMenuCanvas.get(), "FirstRunMenu/TutorialStart/Welcome/Picture"), picturePlace);
}

// The value false is portrait and true is landscape; the naming function puts those words into the
// test names in place of an index.
INSTANTIATE_TEST_SUITE_P(Orientations, RunAndMenuFloors, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Landscape" : "Portrait"; });

}  // namespace
}  // namespace velmora::test
