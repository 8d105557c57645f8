// DatabaseManager: lookups hand out copies, the first of equal keys wins, challenge lists
// follow the order asked for, and the manager is a singleton of its scene.
#include <gtest/gtest.h>

#include <functional>

#include "data/database_manager.h"
#include "data/game_config.h"
#include "support/test_engine.h"

using namespace velmora;
using platform::Color;
using velmora::test::TestEngine;

namespace {

// Sets four fields and leaves the rest at ChallengeSet's own defaults. The value is the same 3 for
// all sets, so the tests tell sets apart by their display text.
ChallengeSet Challenge(std::string id, std::string text, ChallengeType type = ChallengeType::Collect) {
  ChallengeSet c;
  c.challengeID = std::move(id);
  c.challengeDisplayText = std::move(text);
  c.challengeType = type;
  c.value = 3;
  return c;
}

// Every list holds a key twice ("dup") so that the first-entry rule shows.
Catalogue TestCatalogue() {
  Catalogue c;
  c.playerSkins.playerSkins = {{"1", "Base", 0, false, "Base"}, {"dup", "First", 10, true, "F"},
                               {"dup", "Second", 20, true, "S"}};
  c.themes.themes = {{"c_1", "One", "d", 0, 0.02f, "one", "g", "gg"}, {"dup", "First", "", 1, 0, "", "g", "g"},
                     {"dup", "Second", "", 2, 0, "", "g", "g"}};
  c.blocks.blocks = {{"b_1", "Plain", "", 0, false, 0}, {"dup", "First", "", 5, true, 1},
                     {"dup", "Second", "", 6, false, 2}};
  // Only "g" has several palettes, with a half-transparent blue and two off-white third colours
  // among them, so a copy that loses an alpha, a colour or the order no longer compares equal.
  // Both "dup" groups share their ID and differ in the palette they hold.
  c.colorPaletteGroups = {
      {"g", {{"A", {1, 0, 0, 1}, {0, 0, 0, 1}, {0.9f, 0.8f, 0.7f, 1}},
             {"B", {0, 1, 0, 1}, {0.1f, 0.1f, 0.1f, 1}, Color::white()},
             {"C", {0, 0, 1, 0.5f}, {0.2f, 0.2f, 0.2f, 1}, {1, 0.95f, 0.9f, 1}}}},
      {"dup", {{"First", {1, 1, 1, 1}, {0, 0, 0, 1}, Color::white()}}},
      {"dup", {{"Second", {0, 0, 0, 1}, {1, 1, 1, 1}, Color::white()}}}};
  // "D" stands on both sides of "C", so sorting by the ids asked for and sorting by catalogue
  // position give different lists.
  c.challenges.challengeSets = {Challenge("A", "alpha"), Challenge("B", "beta", ChallengeType::ScoreReach),
                                Challenge("D", "delta 1"), Challenge("C", "gamma"), Challenge("D", "delta 2")};
  return c;
}

}  // namespace

// Each case fetches a record, changes it, then fetches the same key again. If a lookup handed out
// a reference to the stored record, the second fetch would show the change.
TEST(DatabaseManager, ChangingAFetchedCopyLeavesTheCatalogueAlone) {
  DatabaseManager db;
  db.useCatalogue(TestCatalogue());
  struct Case {
    const char* what;
    std::function<void()> changeCopy;
    std::function<bool()> unchanged;
  };
  const Case cases[] = {
      {"skin", [&] { db.FetchPlayerSkinFromDB("1")->cost = 999; },
       [&] { return db.FetchPlayerSkinFromDB("1")->cost == 0; }},
      {"theme", [&] { db.FetchThemeFromDB("c_1")->colorPaletteGroupID = "other"; },
       [&] { return db.FetchThemeFromDB("c_1")->colorPaletteGroupID == "g"; }},
      {"block", [&] { db.FetchBlockFromDB("b_1")->isGlowing = true; },
       [&] { return !db.FetchBlockFromDB("b_1")->isGlowing; }},
      {"palette group",
       [&] {
         // Edits an element and also shortens the list, so a group whose palettes were shared with
         // the catalogue would fail on the size as well as on the colour.
         auto g = db.FetchColorPaletteGroup("g");
         g->colorPalettes[0].blockColor = Color::white();
         g->colorPalettes.pop_back();
       },
       [&] {
         auto g = db.FetchColorPaletteGroup("g");
         return g->colorPalettes.size() == 3 && g->colorPalettes[0].blockColor == Color(1, 0, 0, 1);
       }},
      {"challenge",
       [&] {
         auto list = db.FetchChallengeSets({"A"});
         list[0].challengeDisplayText = "Collect 3 keys in Easy Mode";
       },
       [&] { return db.FetchChallengeSets({"A"})[0].challengeDisplayText == "alpha"; }},
  };
  for (const Case& c : cases) {
    c.changeCopy();
    EXPECT_TRUE(c.unchanged()) << c.what;
  }
  // Looks at the stored record itself, without going through a lookup.
  EXPECT_EQ(db.baseChallengesData.challengeSets[0].challengeDisplayText, "alpha");
}

TEST(DatabaseManager, LookupsTakeTheFirstEqualKeyAndFindNothingElse) {
  DatabaseManager db;
  db.useCatalogue(TestCatalogue());
  struct Case {
    const char* what;
    // Reduces each kind of record to one name, with nullopt for a miss, so that four different
    // record types fit one table.
    std::function<std::optional<std::string>(std::string_view)> nameOf;
  };
  const Case cases[] = {
      {"skin", [&](std::string_view id) { auto s = db.FetchPlayerSkinFromDB(id); return s ? std::optional(s->skinName) : std::nullopt; }},
      {"theme", [&](std::string_view id) { auto t = db.FetchThemeFromDB(id); return t ? std::optional(t->themeName) : std::nullopt; }},
      {"block", [&](std::string_view id) { auto b = db.FetchBlockFromDB(id); return b ? std::optional(b->blockName) : std::nullopt; }},
      {"palette group", [&](std::string_view id) {
         // Both "dup" groups have the same groupID, so the name of the first palette tells which
         // one was found.
         auto g = db.FetchColorPaletteGroup(id);
         return g ? std::optional(g->colorPalettes[0].paletteName) : std::nullopt; }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.nameOf("dup"), "First") << c.what;
    EXPECT_EQ(c.nameOf("DUP"), std::nullopt) << c.what << ": keys compare case-sensitively";
    // "du" is the start of a key that exists: a lookup has to match the whole key, not a prefix.
    EXPECT_EQ(c.nameOf("du"), std::nullopt) << c.what;
    EXPECT_EQ(c.nameOf(""), std::nullopt) << c.what;
  }
}

TEST(DatabaseManager, FetchChallengeSetsFollowsTheIdsAndTheCatalogueOrder) {
  DatabaseManager db;
  db.useCatalogue(TestCatalogue());
  struct Case {
    std::vector<std::string> ids;
    std::vector<std::string> texts;
  };
  // The ids set the outer order and the catalogue the order within one id. For C, D, A the result
  // is gamma, then delta 1 and delta 2, then alpha; plain catalogue order would give alpha, delta
  // 1, gamma, delta 2. An id asked for twice yields its set twice, and an unknown or empty id adds
  // nothing, so the result can be shorter or longer than the list of ids.
  const Case cases[] = {
      {{"B", "A"}, {"beta", "alpha"}},
      {{"A", "nope", "C"}, {"alpha", "gamma"}},
      {{"D"}, {"delta 1", "delta 2"}},
      {{"C", "D", "A"}, {"gamma", "delta 1", "delta 2", "alpha"}},
      {{"A", "A"}, {"alpha", "alpha"}},
      {{"", "", ""}, {}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> texts;
    for (const ChallengeSet& s : db.FetchChallengeSets(c.ids)) texts.push_back(s.challengeDisplayText);
    EXPECT_EQ(texts, c.texts) << ::testing::PrintToString(c.ids);
  }
}

TEST(DatabaseManager, CopiesCarryEveryField) {
  DatabaseManager db;
  Catalogue c = TestCatalogue();
  // Replaces "B" by a record with all its fields written out, because Challenge() leaves several
  // at their defaults and a copy that dropped those would still compare equal. The values are
  // positional, so they depend on the field order of ChallengeSet.
  c.challenges.challengeSets[1] = {"B", ChallengeType::ScoreReach, true, "beta", 7, 250, CollectibleTypes::Shield,
                                   GameMode::Hard};
  db.useCatalogue(c);
  // Compares an optional with a plain record. An empty optional equals no record, so a failed
  // lookup fails here without being dereferenced.
  EXPECT_EQ(db.FetchColorPaletteGroup("g"), c.colorPaletteGroups[0]) << "palettes in order, grading colour included";
  EXPECT_EQ(db.FetchChallengeSets({"B"}).at(0), c.challenges.challengeSets[1]);
  EXPECT_EQ(db.FetchThemeFromDB("c_1"), c.themes.themes[0]);
  // Index 1 is the first of the two "dup" entries.
  EXPECT_EQ(db.FetchBlockFromDB("dup"), c.blocks.blocks[1]);
  EXPECT_EQ(db.FetchPlayerSkinFromDB("dup"), c.playerSkins.playerSkins[1]);
}

TEST(DatabaseManager, ASecondManagerRemovesItselfAndBothReadTheShippedCatalogue) {
  TestEngine t([](platform::Engine& e) {
    e.createObject("hub")->addComponent<DatabaseManager>();
    e.createObject("copy")->addComponent<DatabaseManager>();
  });
  t.step(2);
  DatabaseManager* db = DatabaseManager::Instance();
  // Stops the test here when there is no manager, since the lines below dereference the pointer.
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->gameObject()->name(), "hub");
  EXPECT_EQ(t->find("copy")->getComponent<DatabaseManager>(), nullptr) << "only the component goes";
  // TestCatalogue has no "c_3", and no catalogue was handed over here, so finding it shows that
  // the manager read the files itself.
  EXPECT_TRUE(db->FetchThemeFromDB("c_3"));
  EXPECT_TRUE(db->FetchBlockFromDB("b_1"));
}

TEST(DatabaseManager, TheInitialRecordEquipsAndOwnsTheStartingEntriesAtTheLatestVersion) {
  TestEngine t([](platform::Engine& e) {
    auto* hub = e.createObject("hub");
    hub->addComponent<GameConfig>();
    hub->addComponent<DatabaseManager>();
  });
  t.step();
  GameConfig* config = GameConfig::Instance();
  DatabaseManager* db = DatabaseManager::Instance();
  ASSERT_NE(config, nullptr);
  ASSERT_NE(db, nullptr);
  config->currentSaveFileVersion = 5;  // as after reading an old file

  // Besides returning the record, the call writes to GameConfig: the save version goes from the 5
  // set above to 9. A caller that still needs the version of the file it read has to take it
  // before this call.
  PlayerData record = db->ReturnInitialPlayerData();
  EXPECT_EQ(config->currentSaveFileVersion, 9);
  EXPECT_EQ(record.selectedSkinID, "1");
  EXPECT_EQ(record.selectedThemeID, "c_1");
  EXPECT_EQ(record.selectedBlockID, "b_1");
  EXPECT_EQ(record.unlockedSkinIds, std::vector<std::string>{"1"});
  EXPECT_EQ(record.unlockedThemeIds, std::vector<std::string>{"c_1"});
  EXPECT_EQ(record.unlockedBlockIds, std::vector<std::string>{"b_1"});
  EXPECT_EQ(record.currency, 100);
  // Three empty ids stand for no challenges drawn yet; FetchChallengeSets gives an empty list for
  // them. The extra parentheses keep the commas inside the braces from splitting the macro's
  // arguments.
  EXPECT_EQ(record.currentChallengeIDs, (std::vector<std::string>{"", "", ""}));
  // Start-up fetches the equipped entries straight away.
  EXPECT_TRUE(db->FetchPlayerSkinFromDB(record.selectedSkinID));
  EXPECT_TRUE(db->FetchThemeFromDB(record.selectedThemeID));
  EXPECT_TRUE(db->FetchBlockFromDB(record.selectedBlockID));
}

// The manager stands alone, without engine, GameConfig or useCatalogue. The record still equals a
// default PlayerData, so the starting entries are PlayerData's own defaults and not looked up in
// the catalogue.
TEST(DatabaseManager, TheInitialRecordNeedsNoGameConfig) {
  DatabaseManager db;
  EXPECT_EQ(db.ReturnInitialPlayerData(), PlayerData());
}

TEST(DatabaseManager, AColourBlindPlayerGetsTheGroupsAlternativeWhereItHasOne) {
  DatabaseManager db;
  Catalogue c = TestCatalogue();
  // Covers three outcomes with two entries: a name that resolves, a name that no group has, and
  // Protanopia left out. Catalogue::read refuses a name without a group, so the fallback for
  // "missing" is reached by handing the catalogue over directly.
  c.colorPaletteGroups[0].visionAlternatives = {{ColorVision::Deuteranopia, "dup"},
                                                {ColorVision::Tritanopia, "missing"}};
  db.useCatalogue(c);
  struct Case {
    const char* group;
    ColorVision vision;
    // nullopt means that no group comes back at all: with an unknown group there is neither an
    // alternative to follow nor a group to fall back on.
    std::optional<std::string> firstPalette;
  };
  const Case cases[] = {
      {"g", ColorVision::Standard, "A"},
      {"g", ColorVision::Deuteranopia, "First"},  // the first "dup", as any lookup
      {"g", ColorVision::Protanopia, "A"},        // not listed: the group serves
      {"g", ColorVision::Tritanopia, "A"},        // names no group: the group serves
      {"nope", ColorVision::Deuteranopia, std::nullopt},
  };
  for (const Case& k : cases) {
    auto g = db.FetchColorPaletteGroup(k.group, k.vision);
    EXPECT_EQ(g ? std::optional(g->colorPalettes.at(0).paletteName) : std::nullopt, k.firstPalette)
        << k.group << " for " << ColorVisionName(k.vision);
  }
}
