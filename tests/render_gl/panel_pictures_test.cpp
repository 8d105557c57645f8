// The menus' panels in landscape over the real main scene, on the smallest wide window and on a
// full HD one (drawn at half size, as a HiDPI window is): each picture is no blank frame, the
// panel lies inside the window and uses its width, and the panel's grey is drawn where it is.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "flow/flow_fixture.h"
#include "platform/ui/game_service_panel.h"
#include "platform/ui/ui.h"
#include "render_gl/gl_fixture.h"
#include "ui/layouts/layout_kit.h"
#include "ui/ui_manager.h"

namespace velmora::test {
namespace {

using platform::SceneObject;

// Walks a table of shots through one running game: open a panel, let it settle, render, compare
// its rectangle with the window and one pixel with the panel's grey, then back out for the next.
// Each entry pairs the calls that open a panel with a function that finds it, which is called only
// after opening. Layout is measured at the window's full size, while the picture is 960 wide, so
// positions are scaled before a pixel is read.
struct Shot {
  const char* name;
  std::function<void(GameManager&)> open;
  std::function<SceneObject*()> panel;
};

// Takes the member rather than its value, so that the object is read from the manager of the
// moment.
SceneObject* Panel(platform::Ref<SceneObject> UIManager::*field) { return (UIManager::Instance()->*field).get(); }
// Gives null when no service panel is current or it has no Window child, which the test reports as
// a failed assertion.
SceneObject* ServiceWindow() {
  platform::GameServicePanel* p = platform::GameServicePanel::current();
  platform::Transform* window = p ? platform::FindByPath(p->transform(), "Window") : nullptr;
  return window ? window->gameObject() : nullptr;
}

const std::vector<Shot>& Shots() {
  // Built once and shared by both window sizes, each with a new game, so the entries must not hold
  // on to any game's objects.
  static const std::vector<Shot> shots = {
      {"profile", [](GameManager& gm) { gm._OpenProfileMenu(); }, [] { return Panel(&UIManager::profileMenu); }},
      {"shop", [](GameManager& gm) { gm._OpenShop(); }, [] { return Panel(&UIManager::shopMenu); }},
      {"shop_powerups",
       [](GameManager& gm) {
         // The section belongs to the shop, so the shop has to be open first, and the shop's own
         // panel is what gets measured.
         gm._OpenShop();
         gm._OpenShopPowerupSection();
       },
       [] { return Panel(&UIManager::shopMenu); }},
      {"challenges", [](GameManager& gm) { gm._OpenChallengesMenu(); }, [] { return Panel(&UIManager::challengesMenu); }},
      {"settings", [](GameManager& gm) { gm._OpenSettings(); }, [] { return Panel(&UIManager::settingsMenu); }},
      {"accessibility",
       [](GameManager& gm) {
         gm._OpenSettings();
         gm._OpenAccessibilityPanel();
       },
       [] { return Panel(&UIManager::accessibilityPanel); }},
      {"help",
       [](GameManager& gm) {
         gm._OpenSettings();
         gm._OpenHelpPanel();
       },
       [] { return Panel(&UIManager::helpPanel); }},
      {"credits",
       [](GameManager& gm) {
         gm._OpenSettings();
         gm._OpenCreditsPanel();
       },
       [] { return Panel(&UIManager::creditsPanel); }},
      {"leaderboards", [](GameManager& gm) { gm._OpenLeaderboardsMenu(); }, ServiceWindow},
      {"achievements", [](GameManager& gm) { gm._OpenAchievementsMenu(); }, ServiceWindow},
  };
  return shots;
}

struct Window {
  int width, height;
};

class PanelPictures : public GlPictureTest, public ::testing::WithParamInterface<Window> {};

TEST_P(PanelPictures, EachPanelIsDrawnInsideTheWideWindow) {
  const Window window = GetParam();
  const platform::Vector2 screen{static_cast<float>(window.width), static_cast<float>(window.height)};
  // The picture is at most 960 wide: a larger window is drawn at a fraction of its size.
  const float shrink = 960.0f / screen.x;
  // Both windows give a picture of 960 by 540: for 1920 by 1080 the factor is 0.5.
  const int w = 960, h = static_cast<int>(screen.y * shrink);
  TempDir dir;
  FirstStartDone(dir.path());
  Game g(dir.path());
  g.gm().playerData.orientationMode = true;
  g.gm().OrientationManager(true);
  // Set before any panel opens, and handed to render as well, so that the layout measured and the
  // layout drawn are for the same window.
  platform::UISystem::of(g.engine()).setScreenSize(screen);
  g.settleServices();
  g.gm().currentGameState = GameState::Main;
  for (const Shot& shot : Shots()) {
    SCOPED_TRACE(shot.name);
    shot.open(g.gm());
    g.step(60);
    SceneObject* panel = shot.panel();
    ASSERT_NE(panel, nullptr);
    const Picture p = render(*g.t, w, h, screen);
    p.save(std::string("panel_") + shot.name + "_" + std::to_string(window.width) + "x" + std::to_string(window.height));
    EXPECT_GT(p.spread(0, 0, w, h), 0.4f) << "not a blank frame";
    const platform::Rect r = platform::RectTransform::of(*panel).worldRect();
    EXPECT_GE(r.x, 0);
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.x + r.width, screen.x + 0.5f);
    EXPECT_LE(r.y + r.height, screen.y + 0.5f);
    EXPECT_GT(r.width, screen.x * 0.5f) << "the panel takes the window's width, not a portrait column";
    // Just inside the panel's left edge, halfway down: the panel's grey.
    const int x = static_cast<int>((r.x + r.width * 0.004f) * shrink);
    // Flips y and scales it: a middle at 540 in the full HD window becomes 270, then row 269. The
    // extra 1 keeps a point at the very bottom on the last row.
    const int y = h - 1 - static_cast<int>((r.y + r.height * 0.5f) * shrink);
    EXPECT_LT(ColorDistance(p.at(x, y), layout::palette::kPanel), 0.05f) << "the panel at " << x << "," << y;
    platform::GameServicePanel::close();
    g.back();
    // The second step back is for the panels opened on top of the settings, which lie two levels
    // deep.
    g.back();
    g.step(60);
  }
}

INSTANTIATE_TEST_SUITE_P(Landscape, PanelPictures, ::testing::Values(Window{960, 540}, Window{1920, 1080}),
                         [](const ::testing::TestParamInfo<Window>& p) {
                           // Gives names such as 1920x1080, which differ for each size and hold
                           // only letters and digits, as the test framework requires.
                           return std::to_string(p.param.width) + "x" + std::to_string(p.param.height);
                         });

}  // namespace
}  // namespace velmora::test
