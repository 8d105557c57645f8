// The shop's item sections in the real main scene: cards, taps, buying and equipping, the
// scroll to the equipped card, and what happens during the close.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "shop_fixture.h"

namespace velmora::test {
namespace {

// A linear search by exact ID, so it works for skins, themes and block styles alike. An empty list
// answers false.
bool Owns(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Reads the whole file in binary mode, so no line ending is translated and two reads compare byte
// for byte. A file that can't be opened gives an empty string instead of failing the test.
std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(ShopTest, CardsFollowTheCatalogueWithIconsAndMarks) {
  // Ownership is written before open(), because the marks are checked on the cards that opening a
  // section builds.
  record().unlockedSkinIds.push_back("3");
  record().unlockedBlockIds.push_back("b_2");
  struct Case {
    ShopType type;
    std::vector<std::string> ids;  // the catalogue's order
    // ownedOther is an item owned but not equipped, which must show neither mark. It stays empty
    // for themes, and the checks on it are then skipped.
    std::string equipped, ownedOther, locked;
    std::string firstIcon;
  };
  std::vector<std::string> skins, themes, blocks;
  for (const auto& s : db().basePlayerSkinData.playerSkins) skins.push_back(s.skinID);
  for (const auto& t : db().baseThemeData.themes) themes.push_back(t.themeID);
  for (const auto& b : db().baseBlockData.blocks) blocks.push_back(b.blockID);
  // A theme's icon is named after the equipped block style and the theme together, so with b_1
  // equipped the first one ends in b_1__c_1.
  const Case cases[] = {
      {ShopType::Player, skins, "1", "3", "2", "Sprites/Icons/PlayerSkins/Comet"},
      {ShopType::Theme, themes, "c_1", "", "c_2", "Sprites/Icons/Themes/b_1__c_1"},
      {ShopType::Block, blocks, "b_1", "b_2", "b_3", "Sprites/Icons/Blocks/b_1"},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Skins need no tab press here, since open() already leaves the shop on the skin section.
    if (c.type == ShopType::Theme) gm()._OpenShopThemeSection();
    if (c.type == ShopType::Block) gm()._OpenShopBlockSection();
    SceneObject* h = holder(c.type);
    // An ASSERT, because the loop below dereferences child(i) for each catalogue entry and a short
    // holder would hand it a null child.
    ASSERT_EQ(h->transform().childCount(), static_cast<int>(c.ids.size()));
    EXPECT_EQ(shop().objectCount, static_cast<int>(c.ids.size()));
    for (size_t i = 0; i < c.ids.size(); ++i) EXPECT_EQ(h->transform().child(static_cast<int>(i))->gameObject()->name(), c.ids[i]);
    EXPECT_TRUE(Active(h));
    EXPECT_EQ(shop().mainHolder->content(), &platform::RectTransform::of(*h)) << "the scroll view shows this section";
    EXPECT_EQ(iconOf(c.ids[0]), c.firstIcon);
    EXPECT_TRUE(equippedMark(c.equipped));
    EXPECT_FALSE(lockedMark(c.equipped));
    EXPECT_EQ(shop().selectedObject.get(), card(c.equipped));
    if (!c.ownedOther.empty()) {
      EXPECT_FALSE(equippedMark(c.ownedOther));
      EXPECT_FALSE(lockedMark(c.ownedOther));
    }
    EXPECT_FALSE(equippedMark(c.locked));
    EXPECT_TRUE(lockedMark(c.locked));
  }
  // Theme cards carry the theme's name on child 3; every card's icon names its own item.
  gm()._OpenShopThemeSection();
  EXPECT_EQ(TextOf(ChildAt(card("c_3"), 3)), db().FetchThemeFromDB("c_3")->themeName);
  // card() and iconOf() look in the holder of the section that is open now, so the tab has to
  // change before the skin icons can be read.
  gm()._OpenShopPlayerSection();
  for (const auto& s : db().basePlayerSkinData.playerSkins)
    EXPECT_EQ(iconOf(s.skinID), "Sprites/Icons/PlayerSkins/" + s.skinSlug);
  EXPECT_EQ(shop().selectedSkin.skinID, "1") << "a built section looks at the equipped item";
}

TEST_F(ShopTest, RebuildingAndResettingEmptyTheHoldersAtOnce) {
  open();
  gm()._OpenShopThemeSection();
  gm()._OpenShopPlayerSection();
  // The second press on the same tab rebuilds a section that is already full. If the old cards
  // were removed only at the end of the frame, the holder would count 20 children here instead of
  // 10.
  gm()._OpenShopPlayerSection();
  // No frame has passed: the old cards must already be out of the holder.
  EXPECT_EQ(holder(ShopType::Player)->transform().childCount(), 10);
  EXPECT_FALSE(Active(holder(ShopType::Theme)));
  gm()._CloseShop();
  // The block section was never opened in this visit, yet its holder is checked too: after a close
  // none of the three may hold a card.
  for (ShopType t : {ShopType::Player, ShopType::Theme, ShopType::Block})
    EXPECT_EQ(holder(t)->transform().childCount(), 0) << static_cast<int>(t);
  EXPECT_FALSE(Active(buyButton()));
  g->step();
  open();
  EXPECT_EQ(holder(ShopType::Player)->transform().childCount(), 10);
}

TEST_F(ShopTest, TheShopOpensOnTheSkinTabWhateverWasShownLast) {
  // Starts from the power-up section because it uses the other panel, so the next visit has to
  // swap the panels back as well as the tab.
  open(ShopType::Powerup);
  gm()._CloseShop();
  g->step();
  open();
  EXPECT_EQ(shop().enabledShopType, ShopType::Player);
  EXPECT_TRUE(Active(shop().primaryShop.get()));
  EXPECT_FALSE(Active(shop().powerupShop.get()));
  SceneObject* skinsTab = shop().playerTabButton->gameObject();
  SceneObject* powerupsTab = shop().powerupTabButton->gameObject();
  // A tab button has two looks as children: child 0 is active on the open tab and child 1 on a
  // closed one.
  EXPECT_TRUE(Active(ChildAt(skinsTab, 0)));
  EXPECT_FALSE(Active(ChildAt(skinsTab, 1)));
  EXPECT_FALSE(Active(ChildAt(powerupsTab, 0)));
  EXPECT_TRUE(Active(ChildAt(powerupsTab, 1)));
  EXPECT_EQ(gm().currentGameState, GameState::Main_Sub);
}

TEST_F(ShopTest, BuyingAtExactlyThePriceLeavesZeroOwnsEquipsAndSaves) {
  struct Case {
    ShopType type;
    std::string id;
    std::string icon;
    // Pointers to members let one loop body check the list and the equipped ID of each section,
    // both in the live record and in the saved copy.
    std::vector<std::string> PlayerData::*owned;
    std::string PlayerData::*equipped;
  };
  // The order matters. The theme popup is expected to show b_1__c_2, which holds only while b_1 is
  // still equipped, so the block purchase comes last.
  const Case cases[] = {
      {ShopType::Player, "2", "Sprites/Icons/PlayerSkins/PaperDart", &PlayerData::unlockedSkinIds, &PlayerData::selectedSkinID},
      {ShopType::Theme, "c_2", "Sprites/Icons/Themes/b_1__c_2", &PlayerData::unlockedThemeIds, &PlayerData::selectedThemeID},
      {ShopType::Block, "b_2", "Sprites/Icons/Blocks/b_2", &PlayerData::unlockedBlockIds, &PlayerData::selectedBlockID},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    open(c.type);
    // The price comes from the catalogue, so this test goes on working when a cost is changed
    // there.
    int cost = 0;
    if (c.type == ShopType::Player) cost = db().FetchPlayerSkinFromDB(c.id)->cost;
    if (c.type == ShopType::Theme) cost = db().FetchThemeFromDB(c.id)->cost;
    if (c.type == ShopType::Block) cost = db().FetchBlockFromDB(c.id)->cost;
    // Exactly the price is the boundary: a check that asked for more coins than the cost would
    // refuse this purchase.
    record().currency = cost;
    // Cleared in each pass, after the shop has opened, so the count of reward sounds below belongs
    // to this purchase alone.
    g->audio().clear();

    tap(c.id);
    EXPECT_TRUE(Active(buyButton()));
    EXPECT_FALSE(Active(shop().equippedLabel.get()));
    EXPECT_EQ(price(), std::to_string(cost));
    buy();

    EXPECT_EQ(record().currency, 0);
    EXPECT_TRUE(Owns(record().*c.owned, c.id));
    EXPECT_EQ(record().*c.equipped, c.id);
    EXPECT_TRUE(equippedMark(c.id)) << "the cards were rebuilt";
    EXPECT_FALSE(lockedMark(c.id));
    EXPECT_FALSE(Active(buyButton()));
    EXPECT_TRUE(Active(shop().equippedLabel.get()));
    EXPECT_EQ(unlockImage(c.type), c.icon);
    EXPECT_EQ(g->audio().playsOf(clips::reward), 1);
    // Read while the shop is still open, which shows that the purchase itself saves and doesn't
    // wait for the close.
    const PlayerData saved = g->saved();
    EXPECT_EQ(saved.currency, 0);
    EXPECT_EQ(saved.*c.equipped, c.id);
    EXPECT_TRUE(Owns(saved.*c.owned, c.id));

    // A second press buys nothing more.
    const auto ownedBefore = record().*c.owned;
    // Plenty of coins, so a refusal can't come from the price. Buy() is called directly because
    // the button is hidden by now.
    record().currency = 10000;
    shop().Buy();
    EXPECT_EQ(record().currency, 10000);
    EXPECT_EQ(record().*c.owned, ownedBefore);
    gm()._CloseShop();
    g->step();
  }
  EXPECT_EQ(gm().currentBlockType.blockID, "b_2") << "the block style is applied at once";
  EXPECT_EQ(gm().currentTheme.themeID, "c_2");
}

TEST_F(ShopTest, TappingTheEquippedAnOwnedOrAnUnownedCard) {
  record().unlockedSkinIds.push_back("3");
  // Four times the price of skin 4, so the unchanged balance after tapping it shows that a tap
  // alone never pays, even when the coins are there.
  record().currency = 2000;
  open();
  g->audio().clear();

  tap("1");  // equipped
  EXPECT_FALSE(Active(buyButton()));
  EXPECT_TRUE(Active(shop().equippedLabel.get()));
  EXPECT_EQ(record().selectedSkinID, "1");

  tap("4");  // not owned: shows its price, buys nothing yet
  EXPECT_TRUE(Active(buyButton()));
  EXPECT_FALSE(Active(shop().equippedLabel.get()));
  EXPECT_EQ(price(), "500");
  EXPECT_EQ(shop().selectedSkin.skinID, "4");
  EXPECT_EQ(record().currency, 2000);
  EXPECT_EQ(record().selectedSkinID, "1");

  tap("3");  // owned: equipped at once, free
  EXPECT_EQ(record().selectedSkinID, "3");
  EXPECT_EQ(record().currency, 2000);
  EXPECT_FALSE(Active(buyButton()));
  EXPECT_TRUE(Active(shop().equippedLabel.get()));
  // The mark has to move: the new card gains it and the old one loses it, without the section
  // being opened again.
  EXPECT_TRUE(equippedMark("3"));
  EXPECT_FALSE(equippedMark("1"));
  EXPECT_EQ(g->saved().selectedSkinID, "3");
  EXPECT_EQ(g->audio().playsOf(clips::ui), 3) << "every tap sounds";
}

TEST_F(ShopTest, AnOwnedBlockStyleFromTheShopRebuildsTheLevelAndThemeIconsFollowIt) {
  record().unlockedBlockIds.push_back("b_3");  // a glowing style
  record().currency = 5000;
  open(ShopType::Block);
  tap("b_3");
  EXPECT_EQ(gm().currentBlockType.blockID, "b_3");
  // The palette group depends on the theme and the block style together: b_3 gives g_daybreak_glow
  // with the starting theme and g_ember_glow once c_2 is bought below.
  EXPECT_EQ(gm().currentColorPaletteGroup.groupID, "g_daybreak_glow") << "the glowing style takes the glow palettes";

  gm()._OpenShopThemeSection();
  for (const auto& t : db().baseThemeData.themes)
    EXPECT_EQ(iconOf(t.themeID), "Sprites/Icons/Themes/b_3__" + t.themeID);
  tap("c_2");
  buy();
  EXPECT_EQ(unlockImage(ShopType::Theme), "Sprites/Icons/Themes/b_3__c_2");
  EXPECT_EQ(gm().currentColorPaletteGroup.groupID, "g_ember_glow");
}

TEST_F(ShopTest, NotEnoughCoinsChangesNothingAndSaysSo) {
  open();
  tap("2");
  // One coin below the 150 that skin 2 costs. It is set after the tap, so the balance that counts
  // is the one at the moment of buying.
  record().currency = 149;
  // Taken just before the press, so the comparison below covers the refused purchase and nothing
  // earlier.
  const std::string before = Bytes(g->saveFile());
  g->audio().clear();
  buy();
  EXPECT_EQ(record().currency, 149);
  EXPECT_FALSE(Owns(record().unlockedSkinIds, "2"));
  EXPECT_EQ(record().selectedSkinID, "1");
  EXPECT_TRUE(lockedMark("2"));
  EXPECT_TRUE(warningShown());
  EXPECT_EQ(g->audio().playsOf(clips::uiDeny), 1);
  EXPECT_EQ(Bytes(g->saveFile()), before);
  // Comes last because shakes() runs up to six frames, which would let the popup and the sounds
  // move on before they are checked.
  EXPECT_TRUE(shakes(buyButton()));
}

TEST_F(ShopTest, ScrollTargetsHalveTheCountRoundingHalvesToEven) {
  struct Case {
    int count, position;
    float target;
  };
  // With n as half the count, a position below n - 1 gives 0, n - 1 gives 0.5 and n or more gives
  // 1. Seven cards: 3.5 rounds to 4, so position 2 gives 0, 3 gives 0.5 and 4 gives 1. Five cards:
  // 2.5 rounds to 2, so position 1 already gives 0.5. A single card has n = 0 and gives 1.
  const Case cases[] = {
      {5, 0, 0}, {5, 1, 0.5f}, {5, 2, 1}, {5, 3, 1}, {5, 4, 1},      // n = 2
      {7, 0, 0}, {7, 2, 0}, {7, 3, 0.5f}, {7, 4, 1}, {7, 6, 1},      // n = 4
      {9, 3, 0.5f}, {10, 4, 0.5f}, {3, 1, 0.5f}, {1, 0, 1},          // n = 4, 5, 2, 0
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(ShopManager::ScrollTarget(c.position, c.count), c.target)
        << c.count << " cards, position " << c.position;
}

TEST_F(ShopTest, OpeningScrollsToTheEquippedSkin) {
  struct Case {
    int cards, equipped;
    float value;
  };
  const Case cases[] = {{5, 0, 0}, {5, 1, 0.5f}, {5, 2, 1}, {5, 4, 1}, {7, 3, 0.5f}, {7, 2, 0}};
  // A copy, not a reference: the loop overwrites the catalogue's list, and after a pass with five
  // skins the later ones with seven need the full list again.
  const auto all = db().basePlayerSkinData.playerSkins;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cards) + " cards, equipped at " + std::to_string(c.equipped));
    db().basePlayerSkinData.playerSkins.assign(all.begin(), all.begin() + c.cards);
    // The equipped position is below the number of cards in each case, so the equipped skin is
    // still in the shortened catalogue and has a card to scroll to.
    record().selectedSkinID = all[static_cast<size_t>(c.equipped)].skinID;
    open();
    EXPECT_EQ(shop().objectCount, c.cards);
    EXPECT_FLOAT_EQ(shop().mainScroller->value(), c.value);
    gm()._CloseShop();
    g->step();
  }
}

// --- what the shop must not trust ------------------------------------------------------------

TEST_F(ShopTest, BuyDuringTheCloseAfterResetPaysAndSavesNothing) {
  // Enough for skin 2 at 150, so the purchase below can't be refused for want of coins.
  record().currency = 1000;
  open();
  tap("2");
  gm()._CloseShop();  // saves, then forgets the selection
  // Both snapshots are taken after the close has saved, so a difference later can only come from
  // the presses that follow.
  const std::string saved = Bytes(g->saveFile());
  const PlayerData before = record();

  buy();         // a press landing during the close
  shop().Buy();  // or reaching the shop by any other way
  gm()._OpenShopThemeSection();
  EXPECT_EQ(record(), before);
  EXPECT_EQ(Bytes(g->saveFile()), saved);
  EXPECT_FALSE(Active(buyButton()));
  EXPECT_EQ(holder(ShopType::Theme)->transform().childCount(), 0) << "a tab pressed during the close builds nothing";
  // Lets the rest of the close run, in case a late press was kept and carried out some frames
  // afterwards.
  g->advance(1);
  EXPECT_EQ(record(), before);
  EXPECT_FALSE(Owns(g->saved().unlockedSkinIds, ""));
}

TEST_F(ShopTest, TheBackKeyLeavesTheShopAndItsInputBehind) {
  record().currency = 1000;
  record().unlockedSkinIds.push_back("3");
  open();
  tap("2");
  g->back();
  g->advance(1);
  ASSERT_EQ(gm().currentGameState, GameState::Main);
  const PlayerData before = record();
  shop().Buy();
  // Skin 3 is owned, so in an open shop this call would equip it at once and for free. After the
  // shop is left it must not.
  shop().OnItemClick("3");
  shop().UpgradeShield();
  EXPECT_EQ(record(), before);

  open();  // the next visit works as ever
  tap("2");
  buy();
  EXPECT_EQ(record().currency, 850);
  EXPECT_EQ(record().selectedSkinID, "2");
}

TEST_F(ShopTest, BuyActsOnlyOnACatalogueItemNotOwnedYetInAnItemSection) {
  record().currency = 1000;
  open();
  const PlayerData before = record();
  shop().Buy();  // looking at the equipped skin
  // No skin in the catalogue has this ID, so Buy() has to look the item up and not take the
  // selection at its word.
  shop().selectedSkin = PlayerSkin{"nope", "Nope", 0, true, "Nope"};
  shop().Buy();  // an item the catalogue lacks
  EXPECT_EQ(record(), before);

  tap("2");
  gm()._OpenShopPowerupSection();
  EXPECT_FALSE(Active(buyButton())) << "the power-up section has no buy button";
  // Puts a purchasable skin back as the selection by hand, so that only the open power-up section
  // stands in the way of buying it.
  shop().selectedSkin = *db().FetchPlayerSkinFromDB("2");
  shop().Buy();
  EXPECT_EQ(record(), before);

  // A copy whose price was changed does not set the price.
  gm()._OpenShopPlayerSection();
  tap("2");
  // The price is read from the catalogue by ID: 150 is paid although the selected copy says 0.
  shop().selectedSkin.cost = 0;
  shop().Buy();
  EXPECT_EQ(record().currency, 1000 - 150);
}

TEST_F(ShopTest, AnEquippedItemWithoutACardOrNotInTheOwnedList) {
  // Not in the owned list: still the equipped card, never shown locked.
  record().selectedThemeID = "c_3";
  record().unlockedThemeIds = {"c_1"};
  open(ShopType::Theme);
  EXPECT_TRUE(equippedMark("c_3"));
  EXPECT_FALSE(lockedMark("c_3"));
  EXPECT_EQ(shop().selectedObject.get(), card("c_3"));
  tap("c_3");
  EXPECT_FALSE(Active(buyButton()));
  gm()._CloseShop();
  g->step();

  // No card at all: nothing is marked and nothing scrolls.
  record().selectedThemeID = "gone";
  int scrolls = 0;
  // Counts value changes of the scroller, which tells a scroll that never happened from one that
  // ended where it began.
  const int listener = shop().mainScroller->onValueChanged.addListener([&scrolls](float) { ++scrolls; });
  open();  // the skin section: its equipped card becomes the selected one
  EXPECT_EQ(scrolls, 1);
  gm()._OpenShopThemeSection();
  EXPECT_EQ(shop().selectedObject.get(), nullptr) << "no card is left over from the skin section";
  for (const auto& t : db().baseThemeData.themes) EXPECT_FALSE(equippedMark(t.themeID)) << t.themeID;
  EXPECT_EQ(scrolls, 1) << "no scroll to a card of another section";
  // The listener holds a reference to the local counter, so it has to go before the test returns
  // and the counter with it.
  shop().mainScroller->onValueChanged.removeListener(listener);
}

TEST_F(ShopTest, ATapOnAnUnknownIDChangesNothing) {
  record().currency = 1000;
  open();
  // Gives the shop a selection with a visible price, which the unknown ID could wrongly clear or
  // replace.
  tap("4");
  const PlayerData before = record();
  g->audio().clear();
  shop().OnItemClick("nope");
  EXPECT_EQ(shop().selectedSkin.skinID, "4") << "the item looked at stays";
  EXPECT_TRUE(Active(buyButton()));
  EXPECT_EQ(price(), "500");
  EXPECT_EQ(record(), before);
  EXPECT_EQ(g->audio().playsOf(clips::ui), 1) << "only the tap's sound";

  // Each card carries its own ID, whatever its object is called now.
  card("2")->setName("renamed");
  press(card("renamed"));
  EXPECT_EQ(shop().selectedSkin.skinID, "2");
  EXPECT_EQ(price(), "150");
}

TEST_F(ShopTest, APlayerBuysASkinAndAThemeWithTheMouse) {
  // Covers both purchases with nothing over: skin 2 takes 150, and the 250 left are the price of
  // theme c_2.
  record().currency = 400;
  click(shownButton("_OpenShop"));
  g->advance(1);  // the panel grows out of its button
  ASSERT_EQ(gm().currentGameState, GameState::Main_Sub);
  click(card("2"));
  ASSERT_EQ(shop().selectedSkin.skinID, "2");
  click(buyButton());
  EXPECT_EQ(record().selectedSkinID, "2");
  EXPECT_EQ(record().currency, 250);

  click(shop().themeTabButton->gameObject());
  ASSERT_EQ(shop().enabledShopType, ShopType::Theme);
  click(card("c_2"));
  click(buyButton());
  EXPECT_EQ(record().selectedThemeID, "c_2");
  EXPECT_EQ(record().currency, 0);

  click(shownButton("_CloseShop"));
  g->advance(1);
  EXPECT_EQ(gm().currentGameState, GameState::Main);
  EXPECT_EQ(holder(ShopType::Theme)->transform().childCount(), 0);
  const PlayerData saved = g->saved();
  EXPECT_EQ(saved.selectedSkinID, "2");
  EXPECT_EQ(saved.selectedThemeID, "c_2");
  EXPECT_EQ(saved.currency, 0);
}

TEST(ShopScene, EveryShopButtonHasAHandler) {
  TempDir dir;
  // Has to exist before the game is built, because the lines searched below are logged while the
  // constructor runs.
  LogCapture log;
  Game g(dir.path());
  for (const std::string& line : log.lines)
    if (line.find("buttons without a handler") != std::string::npos) {
      EXPECT_EQ(line.find("Buy"), std::string::npos) << line;
    }
  ASSERT_NE(ShopManager::Instance(), nullptr);
  EXPECT_EQ(ShopManager::Instance()->dbManager.get(), DatabaseManager::Instance());
}

}  // namespace
}  // namespace velmora::test
