// Pictures of the achievements, leaderboards and help screens over the real main scene, in
// both orientations: not blank, the panel's grey where the window is.

#include <gtest/gtest.h>

#include "flow/flow_fixture.h"
#include "platform/ui/game_service_panel.h"
#include "platform/ui/ui.h"
#include "scenes/game_scenes.h"
#include "render_gl/gl_fixture.h"
#include "ui/layouts/layout_kit.h"
#include "ui/ui_manager.h"

namespace velmora::test {
namespace {

// Drives two paths to a picture. The first opens the service screens and then help in a running
// game; the second loads the Loading scene into a bare engine and follows it until the main scene
// has replaced it. Both take an element's world rectangle and look at the pixels there. World
// rectangles count y up from the bottom while pictures count rows down from the top, so each probe
// flips y through the picture's height.
class NewScreensPictures : public GlPictureTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NewScreensPictures, EachScreenIsDrawnInsideTheWindow) {
  const bool landscape = GetParam();
  const int w = landscape ? 960 : 540, h = landscape ? 540 : 960;
  TempDir dir;
  FirstStartDone(dir.path());
  Game g(dir.path());
  g.gm().OrientationManager(landscape);
  g.settleServices();
  g.gm().currentGameState = GameState::Main;
  struct Shot {
    const char* name;
    // A pointer to member, so that one loop body can call either opener on the game's manager.
    void (GameManager::*open)();
  };
  for (const Shot& shot : {Shot{"achievements", &GameManager::_OpenAchievementsMenu},
                           Shot{"leaderboards", &GameManager::_OpenLeaderboardsMenu}}) {
    SCOPED_TRACE(shot.name);
    (g.gm().*shot.open)();
    g.step(2);
    // Has to be an assertion that ends the test, as current() is dereferenced below.
    ASSERT_TRUE(platform::GameServicePanel::isOpen());
    Picture p = render(*g.t, w, h);
    p.save(std::string(shot.name) + (landscape ? "_landscape" : "_portrait"));
    EXPECT_GT(p.spread(0, 0, w, h), 0.4f) << "not a blank frame";
    const platform::Rect window =
        platform::RectTransform::find(platform::FindByPath(platform::GameServicePanel::current()->transform(), "Window"))
            ->worldRect();
    ASSERT_GE(window.x, 0);
    ASSERT_LE(window.x + window.width, static_cast<float>(w));
    // Just inside the window's left edge, halfway down, between the rows' margin: the panel grey.
    const int x = static_cast<int>(window.x + window.width * 0.02f);
    // In a picture 540 high, a window at y 40 with height 400 has its middle at 240 from the
    // bottom, which is row 300 from the top.
    const int y = h - static_cast<int>(window.y + window.height * 0.5f);
    EXPECT_LT(ColorDistance(p.at(x, y), layout::palette::kPanel), 0.04f) << "the game's panel at " << x << "," << y;
    g.back();
  }
  // Help is reached through the settings, so these are opened first and given their own steps.
  g.gm()._OpenSettings();
  g.step(30);
  g.gm()._OpenHelpPanel();
  g.step(30);
  Picture p = render(*g.t, w, h);
  p.save(std::string("help") + (landscape ? "_landscape" : "_portrait"));
  EXPECT_GT(p.spread(0, 0, w, h), 0.4f);
  const platform::Rect pic = platform::RectTransform::find(platform::FindByPath(
                                                               UIManager::Instance()->helpContentHolder->transform(),
                                                               "Page1/Picture"))
                                 ->worldRect();
  // The rectangle's upper edge becomes the first row: at y 500 with height 200 in a picture 960
  // high, rows 260 to 460 are looked at.
  const int x0 = static_cast<int>(pic.x), y0 = h - static_cast<int>(pic.y + pic.height);
  EXPECT_GT(p.spread(x0, y0, x0 + static_cast<int>(pic.width), y0 + static_cast<int>(pic.height)), 0.3f)
      << "the page's scene is drawn";
}

// The loading screen as the application opens: the sky between the blocks is the theme's, the
// logo's lettering is drawn, and once the main scene is in, the layer fades over it.
TEST_P(NewScreensPictures, TheLoadingScreenShowsTheLogoAndFadesIntoTheMenu) {
  const bool landscape = GetParam();
  const int w = landscape ? 960 : 540, h = landscape ? 540 : 960;
  TempDir dir;
  // The root moves to the empty directory before the preferences are reloaded, so that they come
  // from there and not from an earlier test.
  platform::Paths::setDataRoot(dir.path());
  platform::Preferences::reload();
  platform::Application::reset();
  TestEngine t([](platform::Engine&) {});
  // Must equal the picture's size, because world rectangles are used below as pixel positions
  // without scaling.
  platform::UISystem::of(t.engine()).setScreenSize({static_cast<float>(w), static_cast<float>(h)});
  RegisterGameScenes(t.engine());
  // Set before the load begins: it draws the loading out, so that the picture after five steps
  // still shows the loading screen.
  t.engine().scenes().setAsyncLoadFrames(30);
  t.engine().scenes().loadScene("Loading");
  t.step(5);
  // Searches the roots afresh on each call, because the canvas outlives the change of scene and is
  // destroyed later. A canvas already being destroyed is passed over, so null means either that it
  // is gone or that the path is not in it.
  auto find = [&](const char* path) -> platform::Transform* {
    for (platform::Transform* r : t->roots())
      if (r->gameObject()->name() == "LoadingCanvas" && !r->gameObject()->isDestroying())
        return platform::FindByPath(*r, path);
    return nullptr;
  };
  ASSERT_NE(find("Logo/Title"), nullptr);
  const Picture p = render(t, w, h);
  p.save(std::string("loading") + (landscape ? "_landscape" : "_portrait"));
  EXPECT_GT(p.spread(0, 0, w, h), 0.4f) << "not a blank frame";
  const platform::Color sky = find("Background")->gameObject()->getComponent<platform::Image>()->color();
  // Halfway up the left edge no block reaches: the theme's sky.
  EXPECT_LT(ColorDistance(p.at(3, h / 2), sky), 0.04f);
  for (const char* part : {"Logo/Title", "Logo/Avatar", "BarBack"}) {
    const platform::Rect r = platform::RectTransform::find(find(part))->worldRect();
    const int x0 = static_cast<int>(r.x), y0 = h - static_cast<int>(r.y + r.height);
    EXPECT_GT(p.spread(x0, y0, x0 + static_cast<int>(r.width), y0 + static_cast<int>(r.height)), 0.3f) << part << " is drawn";
  }
  ASSERT_TRUE(t.stepUntil([&] { return t.engine().scenes().activeSceneName() == "Main"; }, 1000));
  // Far enough for the fade to show in the picture, yet early enough for the canvas to exist
  // still; a change in the fade's length has to keep this step inside it.
  t.step(6);
  ASSERT_NE(find("Logo"), nullptr) << "still fading";
  const Picture mid = render(t, w, h);
  mid.save(std::string("loading_fade") + (landscape ? "_landscape" : "_portrait"));
  // The same left-edge pixel that matched the sky above, so a difference can only come from the
  // layer having changed.
  const platform::Color before = p.at(3, h / 2), during = mid.at(3, h / 2);
  EXPECT_GT(ColorDistance(before, during), 0.02f) << "the menu shows through";
  t.step(60);
  EXPECT_EQ(find("Logo"), nullptr) << "the layer is gone once clear";
}

INSTANTIATE_TEST_SUITE_P(Orientations, NewScreensPictures, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "Landscape" : "Portrait"; });

}  // namespace
}  // namespace velmora::test
