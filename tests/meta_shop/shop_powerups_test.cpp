// The shop's power-up section: the price table, the rows, upgrades and their refusals.

#include "shop_fixture.h"

namespace velmora::test {
namespace {

// Ties a power-up's duration, its row in the shop and its button handler together through pointers
// to members, so the tests below run the same checks on both power-ups.
struct Row {
  const char* what;
  int PlayerData::*duration;
  PowerupUpgradeButton ShopManager::*row;
  void (GameManager::*upgrade)();
};

const Row kRows[] = {
    {"double score", &PlayerData::score2xDuration, &ShopManager::score2xUpgrade, &GameManager::_Powerup_Score2xUpgrade},
    {"shield", &PlayerData::shieldDuration, &ShopManager::shieldUpgrade, &GameManager::_Powerup_ShieldUpgrade},
};

TEST(UpgradePrice, FiftyCoinsPerSecondAboveFourFromFiveToNine) {
  // The price is 50 * (duration - 4), so 7 costs 50 * 3 = 150. Durations outside 5 to 9 have no
  // price at all, which is different from a price of 0.
  const std::pair<int, std::optional<int>> cases[] = {
      {4, std::nullopt}, {5, 50}, {6, 100}, {7, 150}, {8, 200}, {9, 250}, {10, std::nullopt}, {11, std::nullopt}, {-3, std::nullopt},
  };
  for (const auto& [duration, price] : cases) EXPECT_EQ(ShopManager::UpgradePrice(duration), price) << duration;
}

TEST_F(ShopTest, TheRowsShowDurationAndPriceOrTheMaximum) {
  for (const Row& r : kRows) {
    for (int d = 5; d <= 10; ++d) {
      SCOPED_TRACE(std::string(r.what) + " at " + std::to_string(d));
      // Written before open(), which fills the row from the record. The reference to the row is
      // taken afterwards.
      record().*r.duration = d;
      open(ShopType::Powerup);
      const PowerupUpgradeButton& row = shop().*r.row;
      EXPECT_EQ(row.currentValueTextUI->text(), std::to_string(d) + " / 10");
      EXPECT_EQ(Active(row.mainButton.get()), d < 10);
      EXPECT_EQ(Active(row.secondsLabel.get()), d < 10);
      EXPECT_EQ(Active(row.maxLabel.get()), d == 10);
      if (d < 10) {
        EXPECT_EQ(row.coinsRequiredTextUI->text(), std::to_string(50 * (d - 4)));
      }
      EXPECT_TRUE(Active(shop().powerupShop.get()));
      EXPECT_FALSE(Active(shop().primaryShop.get()));
      gm()._CloseShop();
    }
    // Back to 5, so the next power-up is tested with this one at an ordinary value.
    record().*r.duration = 5;
  }
}

TEST_F(ShopTest, UpgradingNineCosts250AndShowsTheMaximumRow) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.what);
    record().*r.duration = 9;
    // Exactly the price at nine, 50 * 5 = 250, so the purchase must pass and leave 0.
    record().currency = 250;
    open(ShopType::Powerup);
    g->audio().clear();
    (gm().*r.upgrade)();
    const PowerupUpgradeButton& row = shop().*r.row;
    EXPECT_EQ(record().currency, 0);
    EXPECT_EQ(record().*r.duration, 10);
    // The row is read without opening the section again, so the upgrade itself has to refresh it.
    EXPECT_EQ(row.currentValueTextUI->text(), "10 / 10");
    EXPECT_FALSE(Active(row.mainButton.get()));
    EXPECT_FALSE(Active(row.secondsLabel.get()));
    EXPECT_TRUE(Active(row.maxLabel.get()));
    EXPECT_EQ(g->audio().playsOf(clips::reward), 1);
    EXPECT_EQ(g->saved().*r.duration, 10);
    EXPECT_EQ(g->saved().currency, 0);
    gm()._CloseShop();
  }
}

TEST_F(ShopTest, TooFewCoinsForAnUpgradeShakesThatRowAndChangesNothing) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.what);
    record().*r.duration = 6;
    // One coin below the price at six, 50 * 2 = 100.
    record().currency = 99;
    open(ShopType::Powerup);
    g->audio().clear();
    (gm().*r.upgrade)();
    EXPECT_EQ(record().currency, 99);
    EXPECT_EQ(record().*r.duration, 6);
    // The six was set only in memory, so a saved 5 shows that the refused upgrade wrote nothing.
    // The close at the end of the pass comes after this check.
    EXPECT_EQ(g->saved().*r.duration, 5);
    EXPECT_TRUE(warningShown());
    EXPECT_EQ(g->audio().playsOf(clips::uiDeny), 1);
    EXPECT_TRUE(shakes((shop().*r.row).mainButton.get())) << "the pressed row's button";
    EXPECT_FALSE(shakes(buyButton()));
    gm()._CloseShop();
    // Without this wait the popup of the first row could still be showing and satisfy the second
    // row's check by itself.
    g->advance(3);  // the popup goes
  }
}

TEST_F(ShopTest, ADurationOutsideTheTableIsNeverCharged) {
  for (const Row& r : kRows) {
    // Two values below the table, the maximum itself and one beyond it. With 10000 coins the
    // refusal can't be about money.
    for (int d : {3, 4, 10, 12}) {
      SCOPED_TRACE(std::string(r.what) + " at " + std::to_string(d));
      record().*r.duration = d;
      record().currency = 10000;
      open(ShopType::Powerup);
      const PowerupUpgradeButton& row = shop().*r.row;
      g->audio().clear();
      (gm().*r.upgrade)();
      EXPECT_EQ(record().currency, 10000);
      EXPECT_EQ(record().*r.duration, d);
      EXPECT_FALSE(warningShown()) << "coins are not what is missing";
      EXPECT_EQ(g->audio().playsOf(clips::uiDeny), 1);
      EXPECT_EQ(Active(row.maxLabel.get()), d >= 10);
      // At ten and above the row's button is hidden, so the shake is checked only where the button
      // still shows.
      if (d < 10) {
        EXPECT_TRUE(shakes(row.mainButton.get()));
      }
      gm()._CloseShop();
      g->advance(1);
    }
    record().*r.duration = 5;
  }
}

TEST_F(ShopTest, UpgradesAfterTheShopClosedDoNothing) {
  // Enough for both upgrades, so only the closed shop can be what stops them.
  record().currency = 1000;
  open(ShopType::Powerup);
  gm()._CloseShop();
  const PlayerData before = record();
  gm()._Powerup_Score2xUpgrade();
  gm()._Powerup_ShieldUpgrade();
  EXPECT_EQ(record(), before);
}

}  // namespace
}  // namespace velmora::test
