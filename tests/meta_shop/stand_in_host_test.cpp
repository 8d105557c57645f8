// The shop works against any MetaHost: a scene without the game flow, a stand-in host, the
// catalogue's skin cards and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/content_paths.h"
#include "data/database_manager.h"
#include "meta/shop_manager.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "support/stand_in_meta_host.h"
#include "support/test_engine.h"

namespace velmora::test {
namespace {

using platform::Engine;
using platform::SceneObject;
using Calls = std::vector<std::string>;

PlayerSkin Skin(std::string id, int cost) {
  PlayerSkin s;
  s.skinID = id;
  s.skinSlug = "slug_" + id;
  s.cost = cost;
  return s;
}

struct ShopOnStandIn : ::testing::Test {
  StandInMetaHost* host = nullptr;
  ShopManager* shop = nullptr;
  DatabaseManager* db = nullptr;
  platform::GridLayoutGroup* skins = nullptr;
  // Declared after the pointers because members are initialised in order: below the engine, their
  // nullptr initialisers would wipe whatever the callback had already stored.
  TestEngine t{[this](Engine& e) {
    // The host on an object of its own, so it can go while the shop stays.
    host = e.createObject("host")->addComponent<StandInMetaHost>();
    SceneObject* meta = e.createObject("meta");
    db = meta->addComponent<DatabaseManager>();
    SceneObject* holder = e.createObject("skins");
    platform::RectTransform::of(*holder);
    skins = holder->addComponent<platform::GridLayoutGroup>();
    ShopScreen screen;  // the game's card templates, one holder, no other widget
    screen.playerContentHolder = skins;
    shop = meta->addComponent<ShopManager>();
    shop->UseScreen(screen);
  }};

  // The first frame runs before the catalogue and the record are filled. The 250 coins cover skin
  // 2 at 200, and the 50 left are too few for skin 3 at 500.
  void SetUp() override {
    t.step();
    db->basePlayerSkinData.playerSkins = {Skin("1", 0), Skin("2", 200), Skin("3", 500)};
    host->record.currency = 250;
    host->record.selectedSkinID = "1";
    host->record.unlockedSkinIds = {"1"};
  }
  SceneObject* card(const std::string& id) {
    platform::Transform* c = skins->gameObject()->transform().find(id);
    return c ? c->gameObject() : nullptr;
  }
  // A missing card or mark also reads as false, so a false result alone does not prove that the
  // card exists.
  bool equippedMark(const std::string& id) {
    platform::Transform* mark = card(id) ? card(id)->transform().child(1) : nullptr;
    return mark && mark->gameObject()->activeSelf();
  }
};

TEST_F(ShopOnStandIn, BuyingPaysGrantsAndEquipsThroughTheHost) {
  shop->ToggleShopSection(ShopType::Player);
  ASSERT_NE(card("2"), nullptr) << "the cards come from the catalogue";
  EXPECT_TRUE(equippedMark("1")) << "the host's record says which skin is equipped";

  // Drops the calls made while the section opened, so that the exact list below covers just the
  // tap and the purchase.
  host->calls.clear();
  shop->OnItemClick("2");
  shop->Buy();
  EXPECT_EQ(host->record.currency, 50);
  EXPECT_EQ(host->record.unlockedSkinIds, (Calls{"1", "2"}));
  EXPECT_EQ(host->record.selectedSkinID, "2");
  // The order counts too: the coins are spent before the skin is granted, and it is granted before
  // it is equipped.
  EXPECT_EQ(host->calls, (Calls{"ui sound", "spend 200", "grant 2", "currency panel", "reward sound", "equip 2",
                                "unlocked: " + SkinIconPath("slug_2")}));
  EXPECT_TRUE(equippedMark("2")) << "the cards are rebuilt from the changed record";

  // Too few coins: nothing is taken, granted or equipped.
  host->calls.clear();
  shop->OnItemClick("3");
  shop->Buy();
  EXPECT_EQ(host->record.currency, 50);
  EXPECT_EQ(host->record.unlockedSkinIds, (Calls{"1", "2"}));
  const std::string warning = "warning: " + std::string(ShopManager::kNotEnoughCoins);
  // The spend is attempted and logged, but 50 coins do not cover 500, so no grant or equip follows
  // it.
  EXPECT_EQ(host->calls, (Calls{"ui sound", "spend 500", warning, "shake", "deny sound"}));
}

TEST_F(ShopOnStandIn, AnUpgradePaysAndSavesOnceAndTooFewCoinsChangeNothing) {
  host->record.currency = 60;
  host->record.score2xDuration = 5;
  shop->ToggleShopSection(ShopType::Powerup);
  host->calls.clear();
  shop->UpgradeScore2x();
  // At 5 seconds the upgrade costs 50: 60 - 50 leaves 10, and the duration goes up by one.
  EXPECT_EQ(host->record.currency, 10);
  EXPECT_EQ(host->record.score2xDuration, 6);
  EXPECT_EQ(host->count("save"), 1);

  host->calls.clear();
  shop->UpgradeScore2x();  // 100 coins at 6 seconds
  EXPECT_EQ(host->record.currency, 10);
  EXPECT_EQ(host->record.score2xDuration, 6);
  EXPECT_EQ(host->count("save"), 0);
  EXPECT_EQ(host->count("deny sound"), 1);
}

TEST_F(ShopOnStandIn, AGoneHostIsNeverReached) {
  shop->ToggleShopSection(ShopType::Player);
  // Leaves skin 2 chosen, so that the later purchase has something to act on once the host has
  // gone.
  shop->OnItemClick("2");
  platform::Destroy(host->gameObject());
  t.step();
  EXPECT_EQ(MetaHost::Current(), nullptr);
  shop->Buy();
  shop->UpgradeShield();
  shop->SetupContent();
  EXPECT_EQ(skins->gameObject()->transform().childCount(), 0) << "no record, no cards";
}

}  // namespace
}  // namespace velmora::test
