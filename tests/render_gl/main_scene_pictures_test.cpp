// The real main scene drawn: the menu over the corridor, a run, and the graphics setting
// switching the screen effects live.

#include <gtest/gtest.h>

#include "flow/flow_fixture.h"
#include "ui/ui_manager.h"
#include "platform/render/render.h"
#include "render_gl/gl_fixture.h"

namespace velmora::test {
namespace {

using platform::Color;

constexpr int kW = 540, kH = 960;  // the portrait window

Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, 1}; }

class MainScenePictures : public GlPictureTest {
 protected:
  Picture draw(Game& g, const char* name) {
    Picture p = render(*g.t, kW, kH);
    p.save(name);
    return p;
  }
  // What the world's background should read as in a corner: the camera's colour, tinted by
  // the colour filter while the volume is on.
  static Color expectedBackground(Game& g) {
    platform::Engine& e = g.engine();
    Color bg = platform::RenderWorld::of(e).mainCamera()->backgroundColor;
    if (const auto* v = platform::RenderWorld::of(e).activeVolume()) bg = multiply(bg, v->profile()->colorGrading.colorFilter);
    return bg;
  }
};

// The share of pixels within 0.03 of a colour.
float coverage(const Picture& p, const Color& c) {
  int n = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) n += ColorDistance(p.at(x, y), c) < 0.03f;
  return static_cast<float>(n) / static_cast<float>(p.width * p.height);
}

TEST_F(MainScenePictures, TheMenuDrawsOverTheCorridorWithTheThemeBackgroundBehind) {
  TempDir dir;
  FirstStartDone(dir.path());
  Game g(dir.path());
  g.step(60);
  const Picture p = draw(g, "main_menu_portrait");
  EXPECT_GT(p.spread(0, 0, kW, kH), 0.4f) << "not a blank frame";
  EXPECT_GT(coverage(p, expectedBackground(g)), 0.1f) << "the theme's background shows between the blocks";
  EXPECT_LT(coverage(p, expectedBackground(g)), 0.9f) << "and the corridor stands in front of it";
}

TEST_F(MainScenePictures, ARunAfterThreeSecondsShowsTheCorridorAndTheAvatar) {
  TempDir dir;
  FirstStartDone(dir.path());
  Game g(dir.path());
  g.step(30);
  g.startRun();
  // Holds the button whenever the avatar sinks below the corridor's middle, as a player would.
  auto& input = platform::InputState::of(g.engine());
  input.mouseMove({kW * 0.5f, kH * 0.5f});
  for (int frame = 0; frame < 180; ++frame) {
    input.mouseButton(0, g.player().gameObject()->transform().position().y < 0);
    g.step();
  }
  input.mouseButton(0, false);
  const Picture p = draw(g, "run_portrait");
  const Color bg = expectedBackground(g);
  EXPECT_GT(coverage(p, bg), 0.1f) << "the open corridor";
  EXPECT_LT(coverage(p, bg), 0.9f) << "its blocks above and below";
}

TEST_F(MainScenePictures, TheGraphicsSettingSwitchesTheScreenEffectsLive) {
  TempDir dir;
  FirstStartDone(dir.path());
  Game g(dir.path());
  g.step(90);  // the theme's colour fade has run out
  auto* volume = platform::RenderWorld::of(g.engine()).activeVolume();
  ASSERT_NE(volume, nullptr) << "high mode on a fresh start";
  // A filter that shows plainly, as a theme's foreground colour would.
  volume->profile()->colorGrading.colorFilter = Color{1, 0.5f, 0.5f, 1};

  g.gm().GraphicsManager(false);
  const Picture low = draw(g, "main_menu_low");
  g.gm().GraphicsManager(true);
  const Picture high = draw(g, "main_menu_high");
  const Color f = volume->profile()->colorGrading.colorFilter;
  // A corner of the world, away from glowing things: the filter halves green and blue.
  const Color a = low.at(1, 1), b = high.at(1, 1);
  EXPECT_LT(ColorDistance(f, {1, 0.5f, 0.5f, 1}), 0.01f) << "the filter set stays in force";
  EXPECT_NEAR(b.r, a.r * f.r, 0.03f);
  EXPECT_NEAR(b.g, a.g * f.g, 0.03f);
  EXPECT_NEAR(b.b, a.b * f.b, 0.03f);
  g.gm().GraphicsManager(false);
  const Picture lowAgain = draw(g, "main_menu_low_again");
  EXPECT_LT(ColorDistance(lowAgain.at(1, 1), a), 0.01f) << "and back without them";
}

TEST_F(MainScenePictures, TheFirstRunTutorialAndTheContinueScreenDraw) {
  {
    TempDir dir;
    Game g(dir.path());  // a first start: the tutorial is up
    g.step(30);
    const Picture p = draw(g, "first_run_portrait");
    EXPECT_GT(p.spread(kW / 4, kH / 4, kW * 3 / 4, kH * 3 / 4), 0.3f) << "the tutorial's text and pictures";
  }
  TempDir dir;
  FirstStartDone(dir.path());
  Game g(dir.path());
  g.step(30);
  g.startRun();
  g.step(30);
  g.crash();
  g.step(30);
  const Picture p = draw(g, "continue_portrait");
  EXPECT_GT(p.spread(kW / 4, kH / 4, kW * 3 / 4, kH * 3 / 4), 0.3f) << "the countdown and its buttons";
}

TEST_F(MainScenePictures, MenusDrawInBothOrientations) {
  struct Case {
    const char* picture;
    bool landscape;
    std::vector<const char*> presses;
    bool rowsInTheMiddle;  // the settings rows; the shop's list is filled by the shop itself
  } cases[] = {
      {"shop_skins_portrait", false, {"_OpenShop", "_OpenShopPlayerSection"}, false},
      {"settings_portrait", false, {"_OpenSettings"}, true},
      {"shop_blocks_landscape", true, {"_OpenShop", "_OpenShopBlockSection"}, false},
      {"settings_landscape", true, {"_OpenSettings"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    TempDir dir;
    FirstStartDone(dir.path());
    Game g(dir.path());
    g.gm().OrientationManager(c.landscape);
    g.step(10);
    for (const char* handler : c.presses) {
      auto buttons = UIManager::Instance()->HandlerButtons(handler);
      ASSERT_FALSE(buttons.empty()) << handler;
      buttons.front()->onClick.invoke();
      g.step(30);
    }
    const int w = c.landscape ? 960 : 540, h = c.landscape ? 540 : 960;
    const Picture p = render(*g.t, w, h);
    p.save(c.picture);
    EXPECT_GT(p.spread(0, 0, w, h), 0.4f) << "not a blank frame";
    if (c.rowsInTheMiddle) {
      EXPECT_GT(p.spread(w / 4, h / 4, w * 3 / 4, h * 3 / 4), 0.3f) << "the panel has content";
    }
  }
}

}  // namespace
}  // namespace velmora::test
