// The real main scene drawn: the menu over the corridor, a run, the graphics setting switching
// the screen effects live, and a tour of every main screen in both orientations.

#include <gtest/gtest.h>

#include <algorithm>

#include "flow/flow_fixture.h"
#include "ui/ui_manager.h"
#include "platform/render/render.h"
#include "render_gl/gl_fixture.h"
#include "render_gl/scene_probe.h"
#include "ui/layouts/layout_kit.h"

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

// Every main screen in one orientation, in the order a player meets them, on one game: each
// picture shows what the scene says it must (the inspector's rectangles and the world's meshes
// tell where to look).
class MainSceneTour : public MainScenePictures, public ::testing::WithParamInterface<bool> {
 protected:
  struct Expect {
    bool background;  // the corridor leaves the theme's background visible in a corner
    bool panel;       // a panel's grey body
    bool busyMiddle;  // content across the screen's middle
  };

  void check(Game& g, const Picture& p, const Expect& want) {
    const int w = p.width, h = p.height;
    EXPECT_GT(p.spread(0, 0, w, h), 0.4f) << "not a blank frame";
    if (want.busyMiddle) {
      EXPECT_GT(p.spread(w / 4, h / 4, w * 3 / 4, h * 3 / 4), 0.3f) << "content in the middle";
    }
    const std::vector<DumpedElement> ui = DumpedElements(g.engine());

    // The corners, and failing them the screen's edges, where neither the interface nor a
    // mesh is: the camera's background.
    const Color bg = expectedBackground(g);
    std::vector<std::pair<int, int>> points = {{3, 3}, {w - 4, 3}, {3, h - 4}, {w - 4, h - 4}};
    for (int y = 16; y < h - 16; y += 16) points.insert(points.end(), {{3, y}, {w - 4, y}});
    for (int x = 16; x < w - 16; x += 16) points.insert(points.end(), {{x, 3}, {x, h - 4}});
    int open = 0;
    for (const auto& [x, y] : points) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      if (UiCovers(ui, fx, fy) || !OnlyBackgroundAt(g.engine(), w, h, fx, fy)) continue;
      ++open;
      EXPECT_LT(ColorDistance(p.at(x, y), bg), 0.05f) << "the theme's background at " << x << "," << y;
    }
    if (want.background) {
      EXPECT_GE(open, 1) << "the corridor leaves some of the background in view at the edges";
    }

    // No specks where the world shows: a pixel unlike the ones above and below it, which are
    // alike, is one face winning over another in a single row (the seams of blocks whose fronts
    // share a plane gave thousands of them).
    std::vector<char> underUi(static_cast<size_t>(w) * h, 0);
    for (const DumpedElement& e : ui) {
      if (e.alpha <= 0.004f) continue;
      for (int y = std::max(0, static_cast<int>(e.y) - 1); y < std::min(h, static_cast<int>(e.y + e.height) + 2); ++y)
        for (int x = std::max(0, static_cast<int>(e.x) - 1); x < std::min(w, static_cast<int>(e.x + e.width) + 2); ++x)
          underUi[static_cast<size_t>(y) * w + x] = 1;
    }
    int specks = 0;
    for (int y = 1; y + 1 < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (underUi[static_cast<size_t>(y) * w + x]) continue;
        const Color above = p.at(x, y - 1), here = p.at(x, y), below = p.at(x, y + 1);
        specks += ColorDistance(above, here) > 0.06f && ColorDistance(below, here) > 0.06f && ColorDistance(above, below) < 0.03f;
      }
    EXPECT_LT(specks, 200) << "single-row specks in the world";

    // The largest panel: its grey where nothing lies above it. Labels' rectangles are mostly
    // empty, so points under them count too, as long as most of those show the grey.
    const DumpedElement* panel = nullptr;
    for (const DumpedElement& e : ui) {
      if (e.kind != "Image" || e.alpha < 0.99f || ColorDistance(e.color, layout::palette::kPanel) > 0.01f) continue;
      if (e.width * e.height < 0.02f * static_cast<float>(w * h)) continue;
      if (!panel || e.width * e.height > panel->width * panel->height) panel = &e;
    }
    if (want.panel) {
      ASSERT_NE(panel, nullptr) << "a panel on screen";
      int clear = 0, underText = 0, greyUnderText = 0;
      for (int i = 1; i < 10; ++i)
        for (int j = 1; j < 10; ++j) {
          const float px = panel->x + panel->width * (0.1f + 0.08f * static_cast<float>(i));
          const float py = panel->y + panel->height * (0.1f + 0.08f * static_cast<float>(j));
          if (px < 0 || py < 0 || px >= static_cast<float>(w) || py >= static_cast<float>(h)) continue;
          bool byText = false, byOther = false;
          for (size_t k = static_cast<size_t>(panel->index) + 1; k < ui.size(); ++k)
            if (ui[k].alpha > 0.004f && ui[k].contains(px, py)) (ui[k].kind == "Text" ? byText : byOther) = true;
          if (byOther) continue;
          const float d = ColorDistance(p.at(static_cast<int>(px), static_cast<int>(py)), layout::palette::kPanel);
          if (byText) {
            ++underText;
            greyUnderText += d < 0.02f;
          } else {
            ++clear;
            EXPECT_LT(d, 0.02f) << panel->path << " at " << px << "," << py;
          }
        }
      EXPECT_GT(clear + underText, 0) << "some of " << panel->path << " is left in view";
      EXPECT_GE(greyUnderText * 4, underText * 3) << "most of " << panel->path << " under its labels is grey";
    }

    // The label of the largest letters in view: its letters stand out from what is behind them.
    const DumpedElement* label = nullptr;
    for (const DumpedElement& e : ui) {
      if (e.kind != "Text" || e.text.find_first_not_of(" \n") == std::string::npos || e.alpha < 0.5f) continue;
      if (e.x < 0 || e.y < 0 || e.x + e.width > static_cast<float>(w) || e.y + e.height > static_cast<float>(h)) continue;
      if (CoveredAbove(ui, e, e.x + e.width * 0.5f, e.y + e.height * 0.5f)) continue;
      if (!label || e.fontSize > label->fontSize) label = &e;
    }
    ASSERT_NE(label, nullptr) << "a label in view";
    const int x0 = static_cast<int>(label->x), y0 = static_cast<int>(label->y);
    EXPECT_GT(p.spread(x0, y0, x0 + static_cast<int>(label->width), y0 + static_cast<int>(label->height)), 0.25f)
        << label->path << " \"" << label->text << "\" is drawn";
  }

  Picture shoot(Game& g, const std::string& screen) {
    const bool landscape = GetParam();
    Picture p = render(*g.t, landscape ? 960 : 540, landscape ? 540 : 960);
    p.save(screen + (landscape ? "_landscape" : "_portrait"));
    return p;
  }

  static void press(Game& g, const char* handler) {
    auto buttons = UIManager::Instance()->HandlerButtons(handler);
    ASSERT_FALSE(buttons.empty()) << handler;
    buttons.front()->onClick.invoke();
    g.step(30);
  }
  // Back keys until the menu's sections are closed and the main menu is up again.
  static void backToMenu(Game& g) {
    UIManager& ui = *UIManager::Instance();
    for (int i = 0; i < 4 && (ui.IsSectionOpen(UISections::Shop) || ui.IsSectionOpen(UISections::Settings)); ++i) {
      g.back();
      g.step(30);
    }
    ASSERT_TRUE(ui.IsSectionOpen(UISections::Main));
    ASSERT_FALSE(ui.IsSectionOpen(UISections::Exit));
  }
};

TEST_P(MainSceneTour, EveryScreenShowsWhatItMust) {
  const bool landscape = GetParam();
  TempDir dir;
  Game g(dir.path());  // a first start: the tutorial is up
  g.gm().OrientationManager(landscape);
  g.step(30);
  {
    SCOPED_TRACE("first run");
    check(g, shoot(g, "first_run"), {false, true, true});
  }
  g.gm()._CloseFirstRunMenu();
  g.step(60);
  {
    SCOPED_TRACE("main menu");
    check(g, shoot(g, "main_menu"), {true, false, false});
  }
  {
    SCOPED_TRACE("shop");
    press(g, "_OpenShop");
    press(g, landscape ? "_OpenShopBlockSection" : "_OpenShopPlayerSection");
    check(g, shoot(g, landscape ? "shop_blocks" : "shop_skins"), {false, true, false});
    backToMenu(g);
  }
  {
    SCOPED_TRACE("settings");
    press(g, "_OpenSettings");
    check(g, shoot(g, "settings"), {false, true, true});
    backToMenu(g);
  }
  g.startRun();
  // Holds the button whenever the avatar sinks below the corridor's middle, as a player would.
  auto& input = platform::InputState::of(g.engine());
  input.mouseMove({-100, -100});
  for (int frame = 0; frame < 180; ++frame) {
    input.mouseButton(0, g.player().gameObject()->transform().position().y < 0);
    g.step();
  }
  input.mouseButton(0, false);
  {
    SCOPED_TRACE("run after 3 s");
    check(g, shoot(g, "run"), {true, false, false});
  }
  g.crash();
  g.step(30);
  {
    SCOPED_TRACE("continue");
    check(g, shoot(g, "continue"), {false, false, true});
  }
}

INSTANTIATE_TEST_SUITE_P(Orientations, MainSceneTour, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "Landscape" : "Portrait"; });

}  // namespace
}  // namespace velmora::test
