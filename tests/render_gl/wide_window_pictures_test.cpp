// The menu, the run's screens, the tutorial, the counters and the small dialogs drawn in a wide
// window, small and large: each picture shows something, and every element of the screen lies
// inside the window and is drawn there (not a blank frame, not cut off at an edge).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "flow/flow_fixture.h"
#include "render_gl/gl_fixture.h"
#include "render_gl/scene_probe.h"
#include "ui/ui_manager.h"

namespace velmora::test {
namespace {

UIManager& ui() { return *UIManager::Instance(); }

void Press(std::string_view handler) {
  auto buttons = ui().HandlerButtons(handler);
  ASSERT_FALSE(buttons.empty()) << handler;
  buttons.front()->onClick.invoke();
}

struct Shot {
  const char* name;
  const char* layer;  // the screen's layer, as the inspector names it
  std::function<void(Game&)> open;
};

// In the order a player meets them, on one game.
const std::vector<Shot>& Shots() {
  static const std::vector<Shot> shots = {
      {"first_run", "FirstRunMenuCanvas", [](Game&) {}},
      {"tutorial_page", "FirstRunMenuCanvas", [](Game&) { Press("_StartTutorial"); }},
      {"main_menu", "MainCanvas", [](Game&) { Press("_CloseFirstRunMenu"); }},
      {"counters", "CurrencyPanelCanvas", [](Game&) { ui().EnableFreeRewardsButton(); }},
      {"free_reward", "CurrencyPanelCanvas",
       [](Game&) { ui().SetupFreeRewardPanel(CollectibleTypes::CurrencyBundle, 500); }},
      {"exit_panel", "ExitPanelCanvas",
       [](Game& g) {
         Press("_CloseFreeRewardsPanel");
         g.step(30);
         g.back();
       }},
      {"rate_us", "NotificationCanvas",
       [](Game&) {
         Press("_CloseExitPanel");
         ui().SetupRateUsPanel();
       }},
      {"hud", "GameHUDCanvas",
       [](Game& g) {
         Press("_AskRatingsLater");
         g.step(30);
         g.startRun();
         g.step(10);
         ui().EnablePowerup(CollectibleTypes::Score2x);
       }},
      {"continue", "GameHUDCanvas", [](Game& g) { g.crash(); }},
      {"end_screen", "EndScreenCanvas",
       [](Game&) {
         Press("_EndGameButton");
         ui().EnableDoubleRewardButton();
       }},
  };
  return shots;
}

struct Window {
  int width, height;
};

class WideWindowPictures : public GlPictureTest, public ::testing::WithParamInterface<Window> {};

TEST_P(WideWindowPictures, EveryScreenIsDrawnInsideTheWindow) {
  const auto [w, h] = GetParam();
  TempDir dir;
  Game g(dir.path());  // a first start: the tutorial is up
  g.gm().OrientationManager(true);
  g.step(30);
  for (const Shot& shot : Shots()) {
    SCOPED_TRACE(shot.name);
    shot.open(g);
    g.step(40);  // the opening animations have run out
    // The pictures are at most 960 wide: a larger window is drawn at a fraction of its size.
    const int down = (w + kMaxPictureWidth - 1) / kMaxPictureWidth;
    const int pw = w / down, ph = h / down;
    const Picture p = render(*g.t, pw, ph, {static_cast<float>(w), static_cast<float>(h)});
    p.save("wide_" + std::string(shot.name) + "_" + std::to_string(w) + "x" + std::to_string(h));
    EXPECT_GT(p.spread(0, 0, pw, ph), 0.4f) << "not a blank frame";
    int seen = 0;
    const std::string prefix = std::string(shot.layer) + "/";
    std::vector<DumpedElement> elements = DumpedElements(g.engine());
    for (DumpedElement& e : elements) {
      const float f = 1.0f / static_cast<float>(down);
      e.x *= f, e.y *= f, e.width *= f, e.height *= f;
    }
    for (const DumpedElement& e : elements) {
      if (e.path.rfind(prefix, 0) != 0 || e.alpha <= 0.004f || e.width * e.height < 1) continue;
      ++seen;
      EXPECT_GE(e.x, -1) << e.path;
      EXPECT_GE(e.y, -1) << e.path;
      EXPECT_LE(e.x + e.width, static_cast<float>(pw) + 1) << e.path;
      EXPECT_LE(e.y + e.height, static_cast<float>(ph) + 1) << e.path;
      // A text's letters show against what is behind them.
      if (e.kind == "Text" && e.text.find_first_not_of(" \n") != std::string::npos && e.width >= 8 && e.height >= 8 &&
          !CoveredAbove(elements, e, e.x + e.width * 0.5f, e.y + e.height * 0.5f)) {
        const int x0 = static_cast<int>(e.x), y0 = static_cast<int>(e.y);
        EXPECT_GT(p.spread(x0, y0, x0 + static_cast<int>(e.width), y0 + static_cast<int>(e.height)), 0.2f)
            << e.path << " \"" << e.text << "\" is drawn";
      }
    }
    EXPECT_GT(seen, 0) << "the screen is up";
  }
}

INSTANTIATE_TEST_SUITE_P(Landscape, WideWindowPictures, ::testing::Values(Window{960, 540}, Window{1920, 1080}),
                         [](const ::testing::TestParamInfo<Window>& i) {
                           return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

}  // namespace
}  // namespace velmora::test
