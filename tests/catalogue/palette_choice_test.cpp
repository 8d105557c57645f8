// The colour-vision preference through the real main scene: it picks the theme's alternative
// palette group and the block edge lines at scene set-up and when the shop equips a theme or
// block style; an unknown value keeps the standard palettes and says so once.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/color_vision.h"
#include "data/database_manager.h"
#include "flow/flow_fixture.h"
#include "platform/render/render_settings.h"

namespace velmora::test {
namespace {

using platform::Color;

// A finished first start, with the preference as given (absent when null).
void StartedWithVision(const std::filesystem::path& dir, const char* value) {
  FirstStartDone(dir);
  if (value) platform::Preferences::setString(kColorVisionPreference, value);
  else platform::Preferences::deleteKey(kColorVisionPreference);
  platform::Preferences::save();
}

const std::string& outlineTag(Game& g) { return platform::RenderSettings::of(g.engine()).outlineTag; }

bool levelUsesGroup(Game& g) {
  const auto& palettes = g.gm().currentColorPaletteGroup.colorPalettes;
  const Color block = g.level().currentSet.blockColor;
  return std::any_of(palettes.begin(), palettes.end(), [&](const ColorPalette& p) { return p.blockColor == block; });
}

TEST(PaletteChoice, ThePreferencePicksTheThemesGroupAndEdgeLinesAtSceneSetup) {
  struct Case {
    const char* value;
    const char* group;
    bool outlined;
  };
  const Case cases[] = {
      {nullptr, "g_daybreak", false},
      {"standard", "g_daybreak", false},
      {"deuteranopia", "g_daybreak_deuteranopia", true},
      {"protanopia", "g_daybreak_protanopia", true},
      {"tritanopia", "g_daybreak_tritanopia", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(absent)");
    TempDir dir;
    StartedWithVision(dir.path(), c.value);
    Game g(dir.path());
    EXPECT_EQ(g.gm().currentColorPaletteGroup.groupID, c.group);
    EXPECT_EQ(outlineTag(g), c.outlined ? "Block" : "");
    EXPECT_TRUE(levelUsesGroup(g)) << "the level draws its colours from the chosen group";
  }
}

TEST(PaletteChoice, EquippingFromTheShopKeepsTheVisionAndAChangeShowsAtTheNextLoad) {
  TempDir dir;
  StartedWithVision(dir.path(), "protanopia");
  Game g(dir.path());
  DatabaseManager& db = *DatabaseManager::Instance();
  g.gm().SetupBlockType(*db.FetchBlockFromDB("b_3"), true);
  EXPECT_EQ(g.gm().currentColorPaletteGroup.groupID, "g_daybreak_glow_protanopia") << "a glowing style: the glow group's";
  g.gm().SetupTheme(*db.FetchThemeFromDB("c_2"), true);
  EXPECT_EQ(g.gm().currentColorPaletteGroup.groupID, "g_ember_glow_protanopia");
  EXPECT_TRUE(levelUsesGroup(g)) << "the shop's rebuild of the level takes the new group";
  EXPECT_EQ(outlineTag(g), "Block");

  platform::Preferences::setString(kColorVisionPreference, "standard");
  g.gm().ResetScene();
  g.step(2);
  EXPECT_EQ(g.gm().currentColorPaletteGroup.groupID, "g_ember_glow") << "the reloaded scene reads it again";
  EXPECT_EQ(outlineTag(g), "");
}

TEST(PaletteChoice, AnUnknownValueKeepsTheStandardPalettesAndIsLoggedOnce) {
  TempDir dir;
  StartedWithVision(dir.path(), "sepia");
  LogCapture log;
  Game g(dir.path());
  EXPECT_EQ(g.gm().currentColorPaletteGroup.groupID, "g_daybreak");
  EXPECT_EQ(outlineTag(g), "");
  DatabaseManager& db = *DatabaseManager::Instance();
  g.gm().SetupTheme(*db.FetchThemeFromDB("c_4"), true);
  g.gm().SetupBlockType(*db.FetchBlockFromDB("b_2"), true);
  EXPECT_EQ(g.gm().currentColorPaletteGroup.groupID, "g_lagoon");
  EXPECT_EQ(log.count("accessibility.palette: \"sepia\" is not a palette choice"), 1);
}

}  // namespace
}  // namespace velmora::test
