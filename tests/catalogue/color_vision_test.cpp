// Colour-blind palettes: the vision simulation on known values, and every theme's alternative
// groups keeping blocks apart from the background under each simulated vision.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "data/catalogue.h"
#include "data/color_vision.h"
#include "data/database_manager.h"
#include "shipped_catalogue.h"
#include "hex_color.h"

using namespace velmora;
using velmora::test::HexColor;
using platform::Color;

namespace {

TEST(ColorVision, NamesRoundTripAndOnlyTheExactNamesCount) {
  for (ColorVision v : {ColorVision::Standard, ColorVision::Deuteranopia, ColorVision::Protanopia, ColorVision::Tritanopia})
    EXPECT_EQ(ColorVisionFromName(ColorVisionName(v)), v) << ColorVisionName(v);
  for (const char* other : {"", "Deuteranopia", "protan", "sepia", "standard "})
    EXPECT_EQ(ColorVisionFromName(other), std::nullopt) << '"' << other << '"';
}

TEST(ColorVision, ContrastFollowsTheWcagFigures) {
  struct Case {
    const char* a;
    const char* b;
    float ratio;
  };
  // Published figures: black on white is the maximum, #777 on white just misses 4.5.
  const Case cases[] = {
      {"#000000", "#FFFFFF", 21.0f}, {"#777777", "#FFFFFF", 4.48f}, {"#FFFFFF", "#767676", 4.54f},
      {"#FF0000", "#FFFFFF", 4.0f},  {"#0000FF", "#000000", 2.44f}, {"#123456", "#123456", 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ContrastRatio(HexColor(c.a), HexColor(c.b)), c.ratio, 0.01f) << c.a << " / " << c.b;
    EXPECT_FLOAT_EQ(ContrastRatio(HexColor(c.a), HexColor(c.b)), ContrastRatio(HexColor(c.b), HexColor(c.a))) << "symmetric";
  }
  EXPECT_NEAR(SrgbToLinear(0.5f), 0.21404f, 1e-5f);
  for (float x : {0.0f, 0.02f, 0.3f, 0.7f, 1.0f}) EXPECT_NEAR(LinearToSrgb(SrgbToLinear(x)), x, 1e-5f) << x;
}

TEST(ColorVision, SimulationUsesTheFullSeverityMatricesInLinearLight) {
  struct Case {
    const char* colour;
    ColorVision vision;
    platform::Vector3 linear;
  };
  // Pure primaries pick out one column of the matrix; what falls outside [0, 1] is clamped.
  const Case cases[] = {
      {"#FF0000", ColorVision::Protanopia, {0.152286f, 0.114503f, 0}},
      {"#00FF00", ColorVision::Protanopia, {1, 0.786281f, 0}},
      {"#FF0000", ColorVision::Deuteranopia, {0.367322f, 0.280085f, 0}},
      {"#00FF00", ColorVision::Deuteranopia, {0.860646f, 0.672501f, 0.042940f}},
      {"#0000FF", ColorVision::Tritanopia, {0, 0.147602f, 0.303900f}},
      {"#00FF00", ColorVision::Tritanopia, {0, 0.930809f, 0.691367f}},
      {"#FF0000", ColorVision::Standard, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    const platform::Vector3 l = SimulateLinear(HexColor(c.colour), c.vision);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(l[i], c.linear[i], 1e-5f) << c.colour << " as " << ColorVisionName(c.vision) << ", channel " << i;
  }
  // Greys look the same to everyone, so their contrast never changes.
  for (ColorVision v : kColourBlindVisions) {
    const Color grey = Simulate(HexColor("#808080"), v);
    EXPECT_NEAR(grey.r, 128 / 255.0f, 1e-3f);
    EXPECT_NEAR(grey.g, 128 / 255.0f, 1e-3f);
    EXPECT_NEAR(grey.b, 128 / 255.0f, 1e-3f);
    EXPECT_NEAR(ContrastRatio(HexColor("#333333"), HexColor("#EEEEEE"), v), ContrastRatio(HexColor("#333333"), HexColor("#EEEEEE")), 1e-3f);
  }
  // A protanope sees reds much darker than others do: why palettes are checked per vision.
  EXPECT_LT(RelativeLuminance(HexColor("#D9534F"), ColorVision::Protanopia), RelativeLuminance(HexColor("#D9534F")) * 0.75f);
}

// The shipped catalogue through the manager the game uses.
using velmora::test::ShippedCatalogue;

class ShippedAlternatives : public ShippedCatalogue {
 protected:
  void SetUp() override {
    ShippedCatalogue::SetUp();
    if (catalogue_) db_.useCatalogue(*catalogue_);
  }
  DatabaseManager db_;
};

// The lowest contrast of any block colour the group can show against any background it can
// be seen on. During a colour change the blocks take the next palette's colour (and a blend
// on the way) while the background is still the last palette's, so every block colour,
// and blends of any two, meet every background of the group.
float WorstContrast(const ColorPaletteGroup& g, ColorVision vision) {
  std::vector<Color> blocks;
  for (const ColorPalette& a : g.colorPalettes)
    for (const ColorPalette& b : g.colorPalettes)
      for (float t : {0.0f, 0.25f, 0.5f, 0.75f}) blocks.push_back(platform::Lerp(a.blockColor, b.blockColor, t));
  float worst = 21;
  for (const Color& block : blocks)
    for (const ColorPalette& p : g.colorPalettes) worst = std::min(worst, ContrastRatio(block, p.backgroundColor, vision));
  return worst;
}

TEST_F(ShippedAlternatives, EveryThemeKeepsBlocksThreeToOneFromTheBackgroundForEachVision) {
  for (const Theme& theme : catalogue_->themes.themes) {
    for (bool glowing : {false, true}) {
      const std::string& standard = glowing ? theme.glowColorPaletteGroupID : theme.colorPaletteGroupID;
      for (ColorVision vision : kColourBlindVisions) {
        SCOPED_TRACE(theme.themeID + (glowing ? " glowing, " : " plain, ") + std::string(ColorVisionName(vision)));
        const auto group = db_.FetchColorPaletteGroup(standard, vision);
        ASSERT_TRUE(group.has_value());
        EXPECT_NE(group->groupID, standard) << "the theme has an alternative group";
        ASSERT_FALSE(group->colorPalettes.empty());
        EXPECT_GE(WorstContrast(*group, vision), 3.0f) << group->groupID;
        EXPECT_GE(WorstContrast(*group, ColorVision::Standard), 3.0f) << group->groupID << ": for everyone else too";
      }
    }
  }
}

TEST_F(ShippedAlternatives, AlternativeGroupsStillChangeColourVisiblyAndAreNotThemesOwn) {
  std::set<std::string> themeGroups;
  for (const Theme& t : catalogue_->themes.themes) themeGroups.insert({t.colorPaletteGroupID, t.glowColorPaletteGroupID});
  for (const ColorPaletteGroup& g : catalogue_->colorPaletteGroups) {
    for (const auto& [vision, id] : g.visionAlternatives) {
      SCOPED_TRACE(g.groupID + " -> " + id);
      EXPECT_FALSE(themeGroups.contains(id)) << "an alternative is not some theme's standard group";
      const auto alternative = db_.FetchColorPaletteGroup(id);
      ASSERT_TRUE(alternative.has_value());
      EXPECT_TRUE(alternative->visionAlternatives.empty()) << "alternatives do not chain";
      EXPECT_EQ(alternative->colorPalettes.size(), g.colorPalettes.size()) << "as many colour changes as the theme";
      const auto& p = alternative->colorPalettes;
      for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_EQ(p[i].blockColor.a, 1.0f) << p[i].paletteName;
        for (size_t j = 0; j < i; ++j)
          EXPECT_GE(std::hypot(p[i].blockColor.r - p[j].blockColor.r, p[i].blockColor.g - p[j].blockColor.g,
                               p[i].blockColor.b - p[j].blockColor.b),
                    0.12f)
              << p[j].paletteName << " and " << p[i].paletteName << " are too alike for a colour change to show";
      }
    }
  }
}

}  // namespace

namespace {

// OKLab (Ottosson 2020) of a linear colour: a distance of about 0.02 is just noticeable.
platform::Vector3 Oklab(const platform::Vector3& linear) {
  const float l = std::cbrt(0.4122214708f * linear.x + 0.5363325363f * linear.y + 0.0514459929f * linear.z);
  const float m = std::cbrt(0.2119034982f * linear.x + 0.6806995451f * linear.y + 0.1073969566f * linear.z);
  const float s = std::cbrt(0.0883024619f * linear.x + 0.2817188376f * linear.y + 0.6299787005f * linear.z);
  return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
          1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
          0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

// How far apart the two closest block colours of a group look to a vision.
float ClosestBlockColours(const ColorPaletteGroup& g, ColorVision vision) {
  float closest = 10;
  const auto& p = g.colorPalettes;
  for (size_t i = 0; i < p.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      closest = std::min(closest, glm::distance(Oklab(SimulateLinear(p[i].blockColor, vision)),
                                                Oklab(SimulateLinear(p[j].blockColor, vision))));
  return closest;
}

// A run's colour changes are its landmarks: the group each vision gets must show every one of
// them to that vision (one shared group left pairs of them alike to the eye, 0.004 apart).
TEST_F(ShippedAlternatives, EachVisionHasAGroupOfItsOwnWhoseColourChangesItSees) {
  for (const Theme& theme : catalogue_->themes.themes) {
    for (const std::string& standard : {theme.colorPaletteGroupID, theme.glowColorPaletteGroupID}) {
      std::set<std::string> groups;
      for (ColorVision vision : kColourBlindVisions) {
        SCOPED_TRACE(standard + ", " + std::string(ColorVisionName(vision)));
        const auto group = db_.FetchColorPaletteGroup(standard, vision);
        ASSERT_TRUE(group.has_value());
        groups.insert(group->groupID);
        EXPECT_GE(ClosestBlockColours(*group, vision), 0.1f) << group->groupID;
      }
      EXPECT_EQ(groups.size(), 3u) << standard << ": one group tuned for each vision";
    }
  }
}

}  // namespace
