// The menu, the run's screens, the tutorial, the counters and the small dialogs, opened in the
// real main scene on the smallest window players use, both ways round: every text is drawn at
// least 14 pixels high and everything a player presses is at least 44 pixels each way.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>  // TEMP
#include <functional>
#include <string>
#include <vector>

#include "flow_fixture.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "ui/ui_manager.h"

namespace velmora::test {
namespace {

using platform::SceneObject;

constexpr float kTextFloor = 14;
constexpr float kTargetFloor = 44;

UIManager& ui() { return *UIManager::Instance(); }

std::string PathOf(const SceneObject& o) {
  std::string path = o.name();
  for (const platform::Transform* t = o.transform().parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
  return path;
}

// The smallest drawn text and the smallest pressable element under a layer, in window pixels.
struct Smallest {
  float text = 1e9f, target = 1e9f;
  std::string textPath, targetPath;
  int texts = 0, targets = 0;
};

void Measure(SceneObject& o, Smallest& out) {
  if (!o.activeSelf()) return;
  if (auto* text = o.getComponent<platform::Text>();
      text && text->enabled() && text->drawColor().a > 0 && text->text().find_first_not_of(" \n") != std::string::npos) {
    const float px = static_cast<float>(text->resolvedFontSize()) * std::abs(o.transform().lossyScale().y);
    ++out.texts;
    if (px < out.text) out.text = px, out.textPath = PathOf(o) + " \"" + text->text() + "\"";
  }
  if (auto* press = o.getComponent<platform::Selectable>(); press && press->enabled()) {
    const platform::Rect r = platform::RectTransform::of(o).worldRect();
    const float side = std::min(r.width, r.height);
    ++out.targets;
    if (side < out.target) out.target = side, out.targetPath = PathOf(o);
  }
  for (platform::Transform* child : o.transform().children()) Measure(*child->gameObject(), out);
}

struct Step {
  const char* name;
  std::function<void(Game&)> open;
  std::function<SceneObject*()> layer;
  bool pressable;  // the screen has something to press
};

void Press(std::string_view handler) {
  auto buttons = ui().HandlerButtons(handler);
  ASSERT_FALSE(buttons.empty()) << handler;
  buttons.front()->onClick.invoke();
}

// In the order a player meets them, on one game.
const std::vector<Step>& Steps() {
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
    ASSERT_GT(s.texts, 0);
    std::printf("FLOOR %s | %s | text %.1f %s | target %.1f %s\n", landscape ? "L" : "P", step.name, s.text, s.textPath.c_str(), s.target, s.targetPath.c_str());  // TEMP
    EXPECT_GE(s.text, kTextFloor) << s.textPath;
    if (step.pressable) {
      ASSERT_GT(s.targets, 0);
      EXPECT_GE(s.target, kTargetFloor) << s.targetPath;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Orientations, RunAndMenuFloors, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Landscape" : "Portrait"; });

}  // namespace
}  // namespace velmora::test
