// The shop drawn from the real main scene, every tab in both orientations on three themes:
// prices carry the gold coin (never a dark dot), a locked card's price is written beside it,
// the equipped card's frame is drawn round it, and the list keeps inside the window.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "data/database_manager.h"
#include "flow/flow_fixture.h"
#include "render_gl/gl_fixture.h"
#include "render_gl/scene_probe.h"
#include "ui/layouts/layout_kit.h"
#include "ui/ui_manager.h"

namespace velmora::test {
namespace {

using platform::Color;

float Luminance(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

const DumpedElement* Find(const std::vector<DumpedElement>& ui, const std::string& path) {
  for (const DumpedElement& e : ui)
    if (e.path == path) return &e;
  return nullptr;
}

class ShopPictures : public GlPictureTest, public ::testing::WithParamInterface<bool> {
 protected:
  static void press(Game& g, const char* handler) {
    auto buttons = UIManager::Instance()->HandlerButtons(handler);
    ASSERT_FALSE(buttons.empty()) << handler;
    buttons.front()->onClick.invoke();
    g.step(30);
  }
  Picture shoot(Game& g, const std::string& name) {
    const bool landscape = GetParam();
    Picture p = render(*g.t, landscape ? 960 : 540, landscape ? 540 : 960);
    p.save(name + (landscape ? "_landscape" : "_portrait"));
    return p;
  }
  // The coin drawn in an element's rectangle: bright gold in the middle (a tinted coin was a
  // dark dot); with `rim`, the darker ring two thirds of the way out shows too.
  static void ExpectCoin(const Picture& p, const DumpedElement* coin, bool rim) {
    ASSERT_NE(coin, nullptr);
    const float half = coin->width * 0.5f;
    const int cx = static_cast<int>(coin->x + half), cy = static_cast<int>(coin->y + coin->height * 0.5f);
    const Color middle = p.at(cx, cy);
    EXPECT_GT(middle.r, 0.8f) << coin->path;
    EXPECT_GT(middle.g, 0.5f) << coin->path;
    EXPECT_LT(middle.b, 0.35f) << coin->path << ": gold, not a dark dot";
    if (!rim) return;
    float darkest = 1;
    for (int x = cx + static_cast<int>(half * 0.55f); x <= cx + static_cast<int>(half * 0.78f); ++x)
      darkest = std::min(darkest, Luminance(p.at(x, cy)));
    EXPECT_LT(darkest, Luminance(middle) - 0.08f) << coin->path << ": the rim rings it";
  }
};

TEST_P(ShopPictures, EveryTabReadsOnEveryTheme) {
  const bool landscape = GetParam();
  struct Look {
    const char* theme;
    const char* block;
  };
  const Look looks[] = {{"c_1", "b_1"}, {"c_6", "b_3"}, {"c_9", "b_2"}};
  const std::string items = "ShopMenuCanvas/ShopMenu/PrimaryShop/Items/Viewport/";
  for (const Look& look : looks) {
    SCOPED_TRACE(look.theme);
    TempDir dir;
    FirstStartDone(dir.path());
    Game g(dir.path());
    // As the settings' toggle does it: the record holds the orientation the menus follow.
    g.gm().playerData.orientationMode = landscape;
    g.gm().OrientationManager(landscape);
    const DatabaseManager& db = *DatabaseManager::Instance();
    g.gm().playerData.unlockedThemeIds.push_back(look.theme);
    g.gm().playerData.unlockedBlockIds.push_back(look.block);
    g.gm().SetupBlockType(*db.FetchBlockFromDB(look.block), true);
    g.gm().SetupTheme(*db.FetchThemeFromDB(look.theme), true);
    g.step(60);
    press(g, "_OpenShop");
    const float w = landscape ? 960 : 540, h = landscape ? 540 : 960;
    const std::string base = std::string("shop_") + look.theme + "_";

    struct Tab {
      const char* handler;
      const char* name;
      std::string holder, locked, equipped;
    };
    const Tab tabs[] = {
        {"_OpenShopPlayerSection", "skins", "PlayerContent/", "2", "1"},
        {"_OpenShopThemeSection", "themes", "ThemeContent/", "c_2", look.theme},
        {"_OpenShopBlockSection", "blocks", "BlockContent/", "b_4", look.block},
    };
    for (const Tab& tab : tabs) {
      SCOPED_TRACE(tab.name);
      press(g, tab.handler);
      const Picture p = shoot(g, base + tab.name);
      const std::vector<DumpedElement> ui = DumpedElements(g.engine());
      const DumpedElement* panel = Find(ui, "ShopMenuCanvas/ShopMenu");
      ASSERT_NE(panel, nullptr);
      EXPECT_GE(panel->x, 0);
      EXPECT_GE(panel->y, 0);
      EXPECT_LE(panel->x + panel->width, w) << "the shop inside the window";
      EXPECT_LE(panel->y + panel->height, h);

      const std::string locked = items + tab.holder + tab.locked + "/Locked/Price/";
      const DumpedElement* cost = Find(ui, locked + "Cost");
      ASSERT_NE(cost, nullptr) << locked;
      EXPECT_GT(p.spread(static_cast<int>(cost->x), static_cast<int>(cost->y), static_cast<int>(cost->x + cost->width),
                         static_cast<int>(cost->y + cost->height)),
                0.4f)
          << "\"" << cost->text << "\" is written";
      ExpectCoin(p, Find(ui, locked + "CoinIcon"), false);

      // The frame: amber along the equipped card's left edge, the card's own grey a little
      // further in.
      const DumpedElement* frame = Find(ui, items + tab.holder + tab.equipped + "/Equipped");
      ASSERT_NE(frame, nullptr) << tab.equipped;
      const int y = static_cast<int>(frame->y + frame->height * 0.5f), x = static_cast<int>(frame->x);
      float nearest = 1;
      for (int dx = 0; dx < 4; ++dx) nearest = std::min(nearest, ColorDistance(p.at(x + dx, y), layout::palette::kAccent));
      EXPECT_LT(nearest, 0.12f) << "the frame is drawn";
      EXPECT_GT(ColorDistance(p.at(x + 8, y), layout::palette::kAccent), 0.3f) << "an outline, not a fill";
    }
    press(g, "_OpenShopPowerupSection");
    const Picture p = shoot(g, base + "powerups");
    const std::vector<DumpedElement> ui = DumpedElements(g.engine());
    for (const char* row : {"Score2xUpgrade", "ShieldUpgrade"})
      ExpectCoin(p, Find(ui, std::string("ShopMenuCanvas/ShopMenu/PowerupShop/") + row + "/UpgradeButton/CoinIcon"), true);
  }
}

INSTANTIATE_TEST_SUITE_P(Orientations, ShopPictures, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "Landscape" : "Portrait"; });

}  // namespace
}  // namespace velmora::test
