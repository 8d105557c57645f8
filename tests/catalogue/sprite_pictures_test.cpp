// What the game tells the renderer to draw for its sprite paths: the shapes of the interface's
// sprites, and the scenes of the shop's content icons built from the checked catalogue.
#include <gtest/gtest.h>

#include "catalogue_fixture.h"
#include "platform/render/icon_scenes.h"
#include "platform/render/material.h"
#include "platform/ui/sprite_looks.h"
#include "scenes/game_scenes.h"
#include "hex_color.h"

using namespace velmora;
using velmora::test::HexColor;
using platform::Color;
using platform::IconScene;
using platform::IconScenes;
using platform::SpriteLook;
using platform::SpriteLooks;
using platform::SpriteShape;

namespace {

class SpritePictures : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    folder_.write(test::SmallCatalogue());
  }
  test::CatalogueFolder folder_;
};

TEST_F(SpritePictures, InterfaceSpritesHaveTheShapesTheGameGaveThem) {
  struct Case {
    const char* path;
    SpriteShape shape;
    float cornerRadius;
    const char* label;
  };
  const Case cases[] = {
      {"", SpriteShape::Rect, 0, ""},  // no sprite: a plain rectangle
      {"Sprites/UI/RoundedPanel", SpriteShape::Rect, 48, ""},
      {"Sprites/UI/RoundedButton", SpriteShape::Rect, 40, ""},
      {"Sprites/UI/Ring", SpriteShape::Ring, 0, ""},
      {"Sprites/UI/RoundedFrame", SpriteShape::Frame, 40, ""},
      {"Sprites/UI/Disc", SpriteShape::Disc, 0, ""},
      {"Sprites/Icons/Settings/MusicOn", SpriteShape::ToggleOn, 0, ""},
      {"Sprites/Icons/Settings/VibrationOff", SpriteShape::ToggleOff, 0, ""},
      {"Sprites/Icons/Settings/Coin", SpriteShape::Coin, 0, ""},  // neither switch: by its name
      {"Sprites/Icons/UI/Coin", SpriteShape::Coin, 0, ""},
      {"Sprites/Icons/UI/Heart", SpriteShape::Heart, 0, ""},
      {"Sprites/Icons/UI/Check", SpriteShape::Check, 0, ""},
      {"Sprites/Icons/UI/Lock", SpriteShape::Padlock, 0, ""},
      {"Sprites/Icons/UI/Key", SpriteShape::Key, 0, ""},
      {"Sprites/Icons/Powerups/Shield", SpriteShape::Shield, 0, ""},
      {"Sprites/Icons/Powerups/Score2x", SpriteShape::Coin, 0, "2x"},
      {"Sprites/Icons/PlayerSkins/Coin", SpriteShape::Ball, 0, ""},  // the family before the name
      {"Sprites/Icons/Blocks/b_2", SpriteShape::Cube, 0, ""},
      {"Sprites/Icons/Themes/b_1__c_1", SpriteShape::Cube, 0, ""},
      {"Sprites/UI/Unheard", SpriteShape::Rect, SpriteLooks::kUnknownCornerRadius, ""},
      {"Coin/Unheard", SpriteShape::Rect, SpriteLooks::kUnknownCornerRadius, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const SpriteLook look = SpriteLooks::of(c.path);
    EXPECT_EQ(look.shape, c.shape);
    EXPECT_EQ(look.cornerRadius, c.cornerRadius);
    EXPECT_EQ(look.label, c.label);
  }
  // Stand-ins of content icons keep a colour of their own name, the same in every folder.
  EXPECT_EQ(SpriteLooks::of("Sprites/Icons/Blocks/b_2").tint, SpriteLooks::of("Sprites/Icons/Themes/b_2").tint);
  EXPECT_NE(SpriteLooks::of("Sprites/Icons/Blocks/b_2").tint, SpriteLooks::of("Sprites/Icons/Blocks/b_3").tint);
  EXPECT_EQ(SpriteLooks::of("Sprites/Icons/PlayerSkins/Comet").tint, SpriteLooks::of("Sprites/Icons/Blocks/Comet").tint);
}

TEST_F(SpritePictures, ContentIconsAreScenesOfTheirTemplatesInTheCataloguesColours) {
  for (const char* other : {"Sprites/Icons/UI/Coin", "Sprites/UI/RoundedPanel", "", "Prefabs/PlayerSkins/Comet"})
    EXPECT_FALSE(IconScenes::known(other)) << other;

  IconScene skin;
  ASSERT_TRUE(IconScenes::describe("Sprites/Icons/PlayerSkins/Comet", skin));
  ASSERT_EQ(skin.parts.size(), 1u);
  EXPECT_EQ(skin.parts[0].templatePath, "Prefabs/PlayerSkins/Comet");
  EXPECT_EQ(skin.parts[0].position, platform::Vector3(0));
  EXPECT_FALSE(skin.frameGap);
  EXPECT_FALSE(skin.recolour);
  EXPECT_EQ(skin.background, Color::clear());

  IconScene block;
  ASSERT_TRUE(IconScenes::describe("Sprites/Icons/Blocks/b_2", block));
  ASSERT_EQ(block.parts.size(), 3u) << "three blocks side by side";
  for (const IconScene::Part& p : block.parts) EXPECT_EQ(p.templatePath, "Prefabs/Blocks/b_2/BaseBlock");
  EXPECT_FLOAT_EQ(block.parts[0].position.x, -1.15f);
  EXPECT_FLOAT_EQ(block.parts[2].position.x, 1.15f);
  EXPECT_TRUE(block.frameGap);
  EXPECT_TRUE(block.liftInner) << "the style's inner parts show";
  // A style in the first theme's colours, on its sky: b_2 glows, so from the glow group (g2),
  // its inner parts in the block colour as the corridor draws them; b_1 from the own group.
  ASSERT_TRUE(block.recolour);
  EXPECT_EQ(block.recolour->outer, HexColor("#00FF00"));
  EXPECT_EQ(block.recolour->inner, HexColor("#00FF00"));
  EXPECT_EQ(block.recolour->glow, platform::kBlockGlowEmission);
  EXPECT_EQ(block.background, HexColor("#202020"));
  IconScene plain;
  ASSERT_TRUE(IconScenes::describe("Sprites/Icons/Blocks/b_1", plain));
  ASSERT_TRUE(plain.recolour);
  EXPECT_EQ(plain.recolour->outer, HexColor("#FF0000"));
  EXPECT_EQ(plain.recolour->inner, HexColor("#000000"));
  EXPECT_EQ(plain.background, HexColor("#000000"));
  EXPECT_GT(plain.frameHalf, 0) << "framed close on the lower blocks' ends";
  IconScene unknown;
  ASSERT_TRUE(IconScenes::describe("Sprites/Icons/Blocks/b_9", unknown)) << "a style the catalogue lacks";
  EXPECT_FALSE(unknown.recolour) << "keeps its templates' own colours";

  struct Case {
    const char* path;
    const char* block;
    const char* background;
  } themes[] = {
      {"Sprites/Icons/Themes/b_2__c_1", "#FF0000", "#000000"},  // c_1's group g1, its first palette
      {"Sprites/Icons/Themes/b_1__c_3", "#00FF00", "#202020"},  // c_3's own group, not its glowing one
  };
  for (const Case& c : themes) {
    SCOPED_TRACE(c.path);
    IconScene theme;
    ASSERT_TRUE(IconScenes::describe(c.path, theme));
    ASSERT_EQ(theme.parts.size(), 3u);
    EXPECT_TRUE(theme.frameGap);
    ASSERT_TRUE(theme.recolour);
    EXPECT_EQ(theme.recolour->outer, HexColor(c.block));
    EXPECT_EQ(theme.recolour->inner, HexColor(c.background));
    EXPECT_EQ(theme.recolour->glow, platform::kBlockGlowEmission);
    EXPECT_EQ(theme.background, HexColor(c.background));
  }
  for (const char* declined : {"Sprites/Icons/Themes/b_1__c_9", "Sprites/Icons/Themes/b_1", "Sprites/Icons/Themes/"}) {
    IconScene none;
    EXPECT_TRUE(IconScenes::known(declined)) << declined;
    EXPECT_FALSE(IconScenes::describe(declined, none)) << declined << ": no such theme";
  }
}

TEST_F(SpritePictures, ThemeIconsTakeTheirColoursOnlyFromACatalogueThatPassedItsChecks) {
  auto files = test::SmallCatalogue();
  files["Data/palettes.json"]["colorPaletteGroups"][0]["colorPalettes"][0]["blockColour"] = "#00FF00";
  folder_.write(files);
  Catalogue::clearCache();
  IconScene theme;
  EXPECT_FALSE(IconScenes::describe("Sprites/Icons/Themes/b_2__c_1", theme)) << "an unknown key: refused";
}

}  // namespace
