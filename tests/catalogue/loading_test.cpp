// Reading the catalogue files: every field arrives, and every bad file is an error that
// names the file, the entry and the field.
#include <gtest/gtest.h>

#include <functional>

#include "catalogue_fixture.h"
#include "data/database_manager.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"

using namespace velmora;
using velmora::test::CatalogueFolder;
using velmora::test::SmallCatalogue;
using velmora::test::TestEngine;
using Json = nlohmann::json;

namespace {

// Catalogue::read takes no path, so the caller must keep its CatalogueFolder alive and filled
// during this call. Only a FieldError becomes text; another kind of exception escapes and fails
// the test. The text for a successful read matches none of the expected messages, so a bad file
// that gets accepted fails too.
std::string readError() {
  try {
    Catalogue::read();
  } catch (const platform::FieldError& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace

TEST(CatalogueLoading, EveryFieldOfEveryRecordArrives) {
  CatalogueFolder folder;
  folder.write(SmallCatalogue());
  Catalogue c = Catalogue::read();

  // The size checks are ASSERTs because the lines after them index into the lists; going on with a
  // short list would read past its end.
  ASSERT_EQ(c.colorPaletteGroups.size(), 2u);
  const ColorPaletteGroup& g1 = c.colorPaletteGroups[0];
  EXPECT_EQ(g1.groupID, "g1");
  ASSERT_EQ(g1.colorPalettes.size(), 2u);
  EXPECT_EQ(g1.colorPalettes[0], (ColorPalette{"A", {1, 0, 0, 1}, {0, 0, 0, 1}, platform::Color::white()}))
      << "an absent colour-grading colour is white";
  // The fourth component is the alpha, which is 1 for an opaque colour.
  EXPECT_EQ(g1.colorPalettes[1].blockColor, (platform::Color{0, 0.5f, 1, 1}));
  // Compared as hex text, which avoids writing 0xEE / 255 and 0xDD / 255 as float literals. The
  // last two digits are the alpha: FF, fully opaque.
  EXPECT_EQ(g1.colorPalettes[1].colorGradingColor.toHex(), "#FFEEDDFF");

  EXPECT_EQ(c.themes.themeDatabaseID, "T");
  ASSERT_EQ(c.themes.themes.size(), 2u);
  // The line break inside the description has to survive the reading as a real newline.
  EXPECT_EQ(c.themes.themes[0], (Theme{"c_1", "One", "first\nline", 0, 0.02f, "one", "g1", "g2"}));
  EXPECT_EQ(c.themes.themes[1], (Theme{"c_3", "Three", "", 90, 0.5f, "", "g2", "g1"}));

  ASSERT_EQ(c.blocks.blocks.size(), 2u);
  EXPECT_EQ(c.blocks.blocks[0], (Block{"b_1", "Plain", "", 0, false, 0}));
  EXPECT_EQ(c.blocks.blocks[1], (Block{"b_2", "Lit", "glows", 40, true, 7}));

  ASSERT_EQ(c.playerSkins.playerSkins.size(), 2u);
  EXPECT_EQ(c.playerSkins.playerSkins[0], (PlayerSkin{"1", "Base", 0, false, "Base"}));
  EXPECT_EQ(c.playerSkins.playerSkins[1], (PlayerSkin{"2", "Next", 150, true, "Next"}));

  EXPECT_EQ(c.challenges.challengesDaatbaseID, "C");
  ASSERT_EQ(c.challenges.challengeSets.size(), 4u);
  EXPECT_EQ(c.challenges.challengeSets[0], (ChallengeSet{"a", ChallengeType::Collect, false, "Collect 5 keys", 1, 5,
                                                         CollectibleTypes::KeysBundle, GameMode::Easy}));
  EXPECT_EQ(c.challenges.challengeSets[1], (ChallengeSet{"b", ChallengeType::ScoreReach, true, "", 1, 300,
                                                         CollectibleTypes::Score2x, GameMode::Hard}));
  // Of the fourth set only the level is checked: its 4 differs from the 1 of the sets above, so a
  // loader that ignored the field would be noticed.
  EXPECT_EQ(c.challenges.challengeSets[3].minLevelRequired, 4);
}

TEST(CatalogueLoading, PaletteGroupsMayNameAlternativesForColourBlindPlayers) {
  CatalogueFolder folder;
  auto files = SmallCatalogue();
  {
    // The unchanged files are read first, to show that the key is optional and leaves an empty map
    // rather than an error.
    folder.write(files);
    const Catalogue plain = Catalogue::read();
    for (const ColorPaletteGroup& g : plain.colorPaletteGroups)
      EXPECT_TRUE(g.visionAlternatives.empty()) << g.groupID << ": a file without alternatives has none";
  }
  // A group may name one further down the file, and leave a vision type out.
  files.at("Data/palettes.json")["colorPaletteGroups"][0]["visionAlternatives"] = {{"deuteranopia", "g2"},
                                                                                   {"tritanopia", "g1"}};
  // Writes the changed set to the same folder, so the next read sees the alternatives. The nested
  // pairs become a JSON object, because nlohmann::json turns a list of pairs that start with a
  // string into one.
  folder.write(files);
  const Catalogue c = Catalogue::read();
  // The maps are compared whole, so an entry made up for the protanopia left out would fail as
  // well. The tritanopia entry names g1, the group it belongs to, which the loader accepts.
  const std::map<ColorVision, std::string> expected{{ColorVision::Deuteranopia, "g2"}, {ColorVision::Tritanopia, "g1"}};
  EXPECT_EQ(c.colorPaletteGroups[0].visionAlternatives, expected);
  EXPECT_TRUE(c.colorPaletteGroups[1].visionAlternatives.empty());
  EXPECT_EQ(c.colorPaletteGroups[0].colorPalettes.size(), 2u) << "the group's own palettes stay as they are";
}

// Each case makes one change to a catalogue that loads, and then expects one exact message. To add
// a rule to the loader, add a case whose change breaks that rule first: reading stops at the first
// error, so a change that breaks two rules shows just one of them.
TEST(CatalogueLoading, BadFilesNameTheFileTheEntryAndTheField) {
  struct Case {
    // Serves as the key into the files of SmallCatalogue and is also the path that the message
    // starts with.
    const char* file;
    // Gets the parsed file by reference and edits it in place, before it is written to the folder.
    std::function<void(Json&)> change;
    const char* message;
  };
  // A message gives the list position and then the entry's ID in brackets, as in themes[1] (c_3).
  // The ID is the one in the changed file, and it is left out when it is empty or the entry is no
  // object. Rules about a whole list, such as a missing "c_3", name the list alone. Duplicates are
  // reported before missing entries: renaming c_3 to c_1 breaks both rules and gives the duplicate
  // message. In the last case sets a, b and c start at level 1 and d at 4; moving c to 2 leaves
  // two, below the three needed.
  const Case cases[] = {
      {"Data/themes.json", [](Json& j) { j["themes"][1]["colorPaletteGroupID"] = "g9"; },
       "Data/themes.json: themes[1] (c_3).colorPaletteGroupID: no palette group named \"g9\" in Data/palettes.json"},
      {"Data/themes.json", [](Json& j) { j["themes"][0]["glowColorPaletteGroupID"] = "G1"; },
       "Data/themes.json: themes[0] (c_1).glowColorPaletteGroupID: no palette group named \"G1\" in "
       "Data/palettes.json"},
      {"Data/themes.json", [](Json& j) { j["themes"][0]["fogValue"] = "thick"; },
       "Data/themes.json: themes[0] (c_1).fogValue: expected a number, found string"},
      {"Data/themes.json", [](Json& j) { j["themes"][0].erase("themeName"); },
       "Data/themes.json: themes[0] (c_1).themeName: is required"},
      {"Data/themes.json", [](Json& j) { j["themes"][1]["themeID"] = "c_2"; },
       "Data/themes.json: themes: no theme \"c_3\" (the level colours it in its own way)"},
      {"Data/themes.json", [](Json& j) { j["themes"][1]["themeID"] = "c_1"; },
       "Data/themes.json: themes[1] (c_1).themeID: \"c_1\" is already used by themes[0]"},
      {"Data/skins.json", [](Json& j) { j["playerSkins"][0].erase("skinSlug"); },
       "Data/skins.json: playerSkins[0] (1).skinSlug: is required"},
      {"Data/skins.json", [](Json& j) { j["playerSkins"][1]["slug"] = "Next"; },
       "Data/skins.json: playerSkins[1] (2).slug: is not a known setting here"},
      {"Data/skins.json", [](Json& j) { j["playerSkins"][1]["cost"] = -5; },
       "Data/skins.json: playerSkins[1] (2).cost: must not be negative, found -5"},
      {"Data/skins.json", [](Json& j) { j["playerSkins"][0]["skinID"] = "01"; },
       "Data/skins.json: playerSkins: no skin \"1\" (a new player record equips it)"},
      {"Data/skins.json", [](Json& j) { j["playerSkins"][1]["skinID"] = ""; },
       "Data/skins.json: playerSkins[1].skinID: must not be empty"},
      {"Data/skins.json", [](Json& j) { j["playerSkins"][0] = "Base"; },
       "Data/skins.json: playerSkins[0]: expected an object, found string"},
      {"Data/blocks.json", [](Json& j) { j["blocks"][1]["isGlowing"] = "yes"; },
       "Data/blocks.json: blocks[1] (b_2).isGlowing: expected true or false, found string"},
      {"Data/blocks.json", [](Json& j) { j["blocks"][0]["blockID"] = "B_1"; },
       "Data/blocks.json: blocks: no block style \"b_1\" (a new player record equips it)"},
      {"Data/blocks.json", [](Json& j) { j.erase("blocks"); }, "Data/blocks.json: blocks: is required"},
      {"Data/blocks.json", [](Json& j) { j["blocks"][0]["cost"] = 1.5; },
       "Data/blocks.json: blocks[0] (b_1).cost: expected a whole number, found 1.5"},
      {"Data/palettes.json",
       [](Json& j) { j["colorPaletteGroups"][0]["colorPalettes"][1]["blockColor"] = {1.2, 0, 0}; },
       "Data/palettes.json: colorPaletteGroups[0] (g1).colorPalettes[1] (B).blockColor: colour components must "
       "be from 0 to 1"},
      {"Data/palettes.json",
       [](Json& j) { j["colorPaletteGroups"][1]["colorPalettes"][0]["backgroundColor"] = "#12345"; },
       "Data/palettes.json: colorPaletteGroups[1] (g2).colorPalettes[0] (C).backgroundColor: expected a colour "
       "\"#RRGGBB\" or \"#RRGGBBAA\""},
      {"Data/palettes.json", [](Json& j) { j["colorPaletteGroups"][1]["colorPalettes"] = Json::array(); },
       "Data/palettes.json: colorPaletteGroups[1] (g2).colorPalettes: needs at least one palette"},
      {"Data/palettes.json", [](Json& j) { j["colorPaletteGroups"][1]["groupID"] = "g1"; },
       "Data/palettes.json: colorPaletteGroups[1] (g1).groupID: \"g1\" is already used by colorPaletteGroups[0]"},
      {"Data/palettes.json", [](Json& j) { j["colorPaletteGroups"][0]["visionAlternatives"] = {{"tritanopia", "g9"}}; },
       "Data/palettes.json: colorPaletteGroups[0] (g1).visionAlternatives.tritanopia: no palette group named \"g9\""},
      {"Data/palettes.json", [](Json& j) { j["colorPaletteGroups"][1]["visionAlternatives"] = {{"sepia", "g1"}}; },
       "Data/palettes.json: colorPaletteGroups[1] (g2).visionAlternatives.sepia: is not one of deuteranopia, "
       "protanopia, tritanopia"},
      {"Data/palettes.json", [](Json& j) { j["colorPaletteGroups"][1]["visionAlternatives"] = {{"standard", "g1"}}; },
       "Data/palettes.json: colorPaletteGroups[1] (g2).visionAlternatives.standard: is not one of deuteranopia, "
       "protanopia, tritanopia"},
      {"Data/palettes.json", [](Json& j) { j["colorPaletteGroups"][0]["visionAlternatives"] = {{"protanopia", 2}}; },
       "Data/palettes.json: colorPaletteGroups[0] (g1).visionAlternatives.protanopia: expected a string, found "
       "number"},
      {"Data/palettes.json", [](Json& j) { j["colorPaletteGroups"][0]["visionAlternatives"] = {{"protanopia", ""}}; },
       "Data/palettes.json: colorPaletteGroups[0] (g1).visionAlternatives.protanopia: must not be empty"},
      {"Data/palettes.json", [](Json& j) { j["colorPaletteGroups"][0]["visionAlternatives"] = "g2"; },
       "Data/palettes.json: colorPaletteGroups[0] (g1).visionAlternatives: expected an object of vision type to "
       "groupID"},
      {"Data/challenges.json", [](Json& j) { j["challengeSets"][2]["challengeType"] = "Gather"; },
       "Data/challenges.json: challengeSets[2] (c).challengeType: \"Gather\" is not one of Collect, ScoreReach"},
      {"Data/challenges.json", [](Json& j) { j["challengeSets"][0]["collectibleType"] = "NumberOfTypes"; },
       "Data/challenges.json: challengeSets[0] (a).collectibleType: \"NumberOfTypes\" is not one of Score2x, "
       "CurrencyBundle, KeysBundle, ExtraLife, Shield"},
      {"Data/challenges.json", [](Json& j) { j["challengeSets"][3].erase("collectibleType"); },
       "Data/challenges.json: challengeSets[3] (d).collectibleType: is required for a Collect challenge"},
      {"Data/challenges.json", [](Json& j) { j["challengeSets"][1]["difficultyType"] = "Insane"; },
       "Data/challenges.json: challengeSets[1] (b).difficultyType: \"Insane\" is not one of Easy, Normal, Hard"},
      {"Data/challenges.json", [](Json& j) { j["challengeSets"][1].erase("difficultyType"); },
       "Data/challenges.json: challengeSets[1] (b).difficultyType: is required"},
      {"Data/challenges.json", [](Json& j) { j["challengeSets"][3]["minLevelRequired"] = 10; },
       "Data/challenges.json: challengeSets[3] (d).minLevelRequired: must be from 1 to 9 (no set is drawn from "
       "level 10 on), found 10"},
      {"Data/challenges.json", [](Json& j) { j["challengeSets"][1]["value"] = 0; },
       "Data/challenges.json: challengeSets[1] (b).value: must be at least 1, found 0"},
      {"Data/challenges.json", [](Json& j) { j["challengeSets"][3]["challengeID"] = "a"; },
       "Data/challenges.json: challengeSets[3] (a).challengeID: \"a\" is already used by challengeSets[0]"},
      {"Data/challenges.json", [](Json& j) { j["challengeSets"][2]["minLevelRequired"] = 2; },
       "Data/challenges.json: challengeSets: needs at least 3 challenges with minLevelRequired 1 to draw the first "
       "set, found 2"},
  };
  for (const Case& c : cases) {
    // A new folder for each case, so that no file changed by one case is there for the next.
    CatalogueFolder folder;
    // A new copy as well, because the change below edits the JSON in place.
    auto files = SmallCatalogue();
    // at() throws for a file name that SmallCatalogue does not have, so a mistyped name in the
    // table cannot quietly add a file that nobody reads.
    c.change(files.at(c.file));
    folder.write(files);
    // The whole text is compared, so rewording a message in the loader means changing it here too.
    EXPECT_EQ(readError(), c.message);
  }
}

// These files fail before any entry can be looked at, so the message holds the file name and the
// reason but no entry or field.
TEST(CatalogueLoading, UnreadableFilesAreNamed) {
  struct Case {
    const char* file;
    // Raw text rather than Json, since a Json value cannot hold a document that is cut off in the
    // middle.
    const char* text;  // nullptr: the file is missing
    // Just the beginning of the message, which leaves room for details after it, such as the
    // parser's own account of the fault.
    const char* start;
  };
  const Case cases[] = {
      {"Data/blocks.json", nullptr, "Data/blocks.json: cannot be read"},
      {"Data/challenges.json", "{ \"challengeSets\": [ ", "Data/challenges.json: not valid JSON"},
      {"Data/palettes.json", "[1, 2]", "Data/palettes.json: expected an object, found array"},
  };
  for (const Case& c : cases) {
    CatalogueFolder folder;
    // Writes a complete valid catalogue first and then spoils one file, so that the error can come
    // from that file alone.
    folder.write(SmallCatalogue());
    if (c.text) folder.writeText(c.file, c.text);
    else folder.remove(c.file);
    // rfind with position 0 can match only at the very start, so the result is 0 when the message
    // begins with the expected text and npos otherwise. The readError() after the arrows runs only
    // when the check fails.
    EXPECT_EQ(readError().rfind(c.start, 0), 0u) << readError();
  }
}

// Unlike readError(), which sees the exception itself, this goes through a manager in a running
// engine: there the error ends up as a log line and the game goes on with an empty catalogue.
TEST(CatalogueLoading, AManagerWithABrokenCatalogueLogsOnceAndFindsNothing) {
  CatalogueFolder folder;
  auto files = SmallCatalogue();
  // Breaks a single theme reference. Skins, blocks, palettes and challenges stay valid, which is
  // what makes the empty lookups below meaningful.
  files.at("Data/themes.json")["themes"][1]["colorPaletteGroupID"] = "g9";
  folder.write(files);
  const std::string message =
      "Data/themes.json: themes[1] (c_3).colorPaletteGroupID: no palette group named \"g9\" in Data/palettes.json";

  // Has to exist before the engine, because the manager reads its catalogue during start-up and an
  // earlier line would be missed.
  platform::LogCapture log;
  TestEngine t([](platform::Engine& e) {
    e.createObject("first")->addComponent<DatabaseManager>();
  });
  t.step();
  DatabaseManager* db = DatabaseManager::Instance();
  ASSERT_NE(db, nullptr);
  // Counts lines equal to the full message, so the same text with anything added would not be
  // counted.
  EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), message), 1);

  // Skin "1" is valid in its own file and is still not found: one error anywhere discards the
  // whole catalogue.
  EXPECT_FALSE(db->FetchPlayerSkinFromDB("1"));
  EXPECT_FALSE(db->FetchThemeFromDB("c_1"));
  EXPECT_FALSE(db->FetchBlockFromDB("b_1"));
  EXPECT_FALSE(db->FetchColorPaletteGroup("g1"));
  // A list lookup reports a miss as an empty list, where the single lookups return an empty
  // optional.
  EXPECT_TRUE(db->FetchChallengeSets({"a", "b", "c"}).empty());
  EXPECT_TRUE(db->baseThemeData.themes.empty()) << "nothing half-loaded is kept";
  EXPECT_TRUE(db->colorPaletteGroups.empty());

  // The next scene's manager neither reads nor logs again.
  t->scenes().loadScene(0);
  // Lets the reloaded scene start its own manager. The db pointer belongs to the scene before and
  // is not used from here on.
  t.step();
  // The capture has run since before the first scene, so a count of 1 covers both scenes together.
  EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), message), 1);
}
