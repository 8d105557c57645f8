// The main menu's four tiles and two service buttons carry drawn icons: in both orientations
// each icon shows in the accent colour, lies inside its button and clear of its label.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flow/flow_fixture.h"
#include "render_gl/gl_fixture.h"
#include "render_gl/scene_probe.h"
#include "ui/layouts/layout_kit.h"

namespace velmora::test {
namespace {

// Starts a game past its first start, renders the main menu once and checks the picture against
// the interface tree dumped right after it. For each button the dump yields three boxes: the
// button, its label and the union of the icon's visible parts. Those boxes are compared first,
// then the tile's pixels are counted by colour. Boxes and picture share one pixel space, so
// coordinates pass between them unconverted.
struct Box {
  float x0, y0, x1, y1;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  bool inside(const Box& b, float slack) const {
    return x0 >= b.x0 - slack && y0 >= b.y0 - slack && x1 <= b.x1 + slack && y1 <= b.y1 + slack;
  }
  // More than one pixel must be shared on both axes: an icon ending at x 101 beside a label
  // starting at 100 shares just 1 and passes.
  bool overlaps(const Box& b) const {
    return std::min(x1, b.x1) - std::max(x0, b.x0) > 1 && std::min(y1, b.y1) - std::max(y0, b.y0) > 1;
  }
};

Box BoxOf(const DumpedElement& e) { return {e.x, e.y, e.x + e.width, e.y + e.height}; }

class MenuIconPictures : public GlPictureTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MenuIconPictures, EachMenuButtonShowsItsIconInsideItAndClearOfItsLabel) {
  const bool landscape = GetParam();
  TempDir dir;
  FirstStartDone(dir.path());
  Game g(dir.path());
  g.gm().OrientationManager(landscape);
  g.step(60);
  const int w = landscape ? 960 : 540, h = landscape ? 540 : 960;
  const Picture p = render(*g.t, w, h);
  p.save(landscape ? "menu_icons_landscape" : "menu_icons_portrait");
  const std::vector<DumpedElement> ui = DumpedElements(g.engine());

  const std::string menu = landscape ? "MainCanvas/LandscapeMainMenu/" : "MainCanvas/PortraitMainMenu/";
  const char* buttons[] = {"ButtonHolder/ProfileButton",  "ButtonHolder/ShopButton", "ButtonHolder/ChallengesButton",
                           "ButtonHolder/SettingsButton", "Leaderboards",            "Achievements"};
  for (const char* name : buttons) {
    const std::string path = menu + name;
    SCOPED_TRACE(path);
    const DumpedElement* button = nullptr;
    const DumpedElement* label = nullptr;
    // Turned inside out, so that the first part found replaces all four edges through min and max.
    Box icon{1e9f, 1e9f, -1e9f, -1e9f};
    int parts = 0;
    for (const DumpedElement& e : ui) {
      if (e.path == path) button = &e;
      if (e.path == path + "/Label") label = &e;
      // A prefix test: the trailing slash admits what lies below Icon but not Icon itself, and
      // parts at half alpha or less do not widen the box.
      if (e.path.rfind(path + "/Icon/", 0) == 0 && e.alpha > 0.5f) {
        ++parts;
        icon = {std::min(icon.x0, e.x), std::min(icon.y0, e.y), std::max(icon.x1, e.x + e.width),
                std::max(icon.y1, e.y + e.height)};
      }
    }
    ASSERT_NE(button, nullptr);
    ASSERT_NE(label, nullptr);
    ASSERT_GT(parts, 0) << "an icon drawn on the button";
    ASSERT_FALSE(icon.empty());
    const Box tile = BoxOf(*button);
    EXPECT_TRUE(icon.inside(tile, 1)) << "the icon lies on its button";
    EXPECT_FALSE(icon.overlaps(BoxOf(*label))) << "and leaves its label room";
    EXPECT_GE(icon.x1 - icon.x0, 12) << "as large as the smallest legible text on the window";

    // Not blank: a good share of the icon's box is the accent, against the button's grey.
    int accent = 0, all = 0, accentOutside = 0;
    // Two pixels are left off each side: a tile from 0 to 100 is scanned from 2 to 97. The label's
    // pixels are scanned too, so lettering in the accent colour would count as stray.
    for (int y = static_cast<int>(tile.y0) + 2; y < static_cast<int>(tile.y1) - 2; ++y)
      for (int x = static_cast<int>(tile.x0) + 2; x < static_cast<int>(tile.x1) - 2; ++x) {
        const bool isAccent = ColorDistance(p.at(x, y), layout::palette::kAccent) < 0.15f;
        const bool inIcon = x >= icon.x0 && x < icon.x1 && y >= icon.y0 && y < icon.y1;
        if (inIcon) {
          ++all;
          accent += isAccent;
        } else {
          accentOutside += isAccent;
        }
      }
    // With 1200 pixels in the icon's box, more than 200 and fewer than 1140 must be accent; at 300
    // of them, fewer than 30 may lie outside.
    EXPECT_GT(accent, all / 6) << "the icon's shapes fill its box: " << accent << " of " << all;
    EXPECT_LT(accent, all * 19 / 20) << "and it has a shape, not a filled square";
    EXPECT_LT(accentOutside, accent / 10) << "nothing of it strays over the rest of the button";
    EXPECT_GT(p.spread(static_cast<int>(icon.x0), static_cast<int>(icon.y0), static_cast<int>(icon.x1),
                       static_cast<int>(icon.y1)),
              0.3f);
  }
}

INSTANTIATE_TEST_SUITE_P(Orientations, MenuIconPictures, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "Landscape" : "Portrait";
                         });

}  // namespace
}  // namespace velmora::test
