#include "data/player_data.h"
#include "meta/shop_manager.h"

namespace velmora {

namespace {

void FillRow(PowerupUpgradeButton& row, int duration) {
  if (platform::Text* text = row.currentValueTextUI.get())
    text->setText(std::to_string(duration) + " / " + std::to_string(ShopManager::kMaxPowerupDuration));
  const bool upgradable = duration < ShopManager::kMaxPowerupDuration;
  if (platform::SceneObject* o = row.mainButton.get()) o->setActive(upgradable);
  if (platform::SceneObject* o = row.secondsLabel.get()) o->setActive(upgradable);
  if (platform::SceneObject* o = row.maxLabel.get()) o->setActive(!upgradable);
  // Below 5 there is no price to show: the label keeps what it had.
  if (upgradable)
    if (auto price = ShopManager::UpgradePrice(duration))
      if (platform::Text* text = row.coinsRequiredTextUI.get()) text->setText(std::to_string(*price));
}

}  // namespace

std::optional<int> ShopManager::UpgradePrice(int duration) {
  if (duration < 5 || duration >= kMaxPowerupDuration) return std::nullopt;
  return 50 * (duration - 4);
}

void ShopManager::SetupPowerupContent() {
  const MetaHost* host = hub();
  if (!host) return;
  FillRow(score2xUpgrade, host->Record().score2xDuration);
  FillRow(shieldUpgrade, host->Record().shieldDuration);
}

void ShopManager::UpgradeScore2x() { upgrade(CollectibleTypes::Score2x, score2xUpgrade); }
void ShopManager::UpgradeShield() { upgrade(CollectibleTypes::Shield, shieldUpgrade); }

void ShopManager::upgrade(CollectibleTypes powerup, PowerupUpgradeButton& row) {
  if (!acceptsInput()) return;
  MetaHost* host = hub();
  if (!host) return;
  const PlayerData& data = host->Record();
  const int seconds = powerup == CollectibleTypes::Shield ? data.shieldDuration : data.score2xDuration;
  platform::SceneObject* pressed = row.mainButton.get();
  const std::optional<int> price = UpgradePrice(seconds);
  if (!price) {
    // A duration the table does not price (a stored value outside 5 to 9) is never charged;
    // coins are not the reason, so no coins message.
    host->AnimateButtonShake(pressed);
    host->PlayUIDenySoundEffect();
    SetupPowerupContent();
    return;
  }
  if (!host->Spend(*price)) {
    host->AnimateButtonShake(pressed);
    host->PlayUIDenySoundEffect();
    host->WarningPopupNotify(kNotEnoughCoins);
    return;
  }
  host->GrantPowerupSecond(powerup);
  host->UpdateCurrencyPanel();
  host->PlayRewardSoundEffect();
  host->SaveRecord();
  SetupPowerupContent();
}

}  // namespace velmora
