#include "data/player_data.h"
#include "flow/game_manager.h"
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
  const GameManager* gm = GameManager::Instance();
  if (!gm) return;
  FillRow(score2xUpgrade, gm->playerData.score2xDuration);
  FillRow(shieldUpgrade, gm->playerData.shieldDuration);
}

void ShopManager::UpgradeScore2x() { upgrade(&PlayerData::score2xDuration, score2xUpgrade); }
void ShopManager::UpgradeShield() { upgrade(&PlayerData::shieldDuration, shieldUpgrade); }

void ShopManager::upgrade(int PlayerData::*duration, PowerupUpgradeButton& row) {
  if (!acceptsInput()) return;
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  PlayerData& data = gm->playerData;
  int& seconds = data.*duration;
  platform::SceneObject* pressed = row.mainButton.get();
  const std::optional<int> price = UpgradePrice(seconds);
  if (!price) {
    // A duration the table does not price (a stored value outside 5 to 9) is never charged;
    // coins are not the reason, so no coins message.
    gm->AnimateButtonShake(pressed);
    gm->PlayUIDenySoundEffect();
    SetupPowerupContent();
    return;
  }
  if (data.currency < *price) {
    gm->AnimateButtonShake(pressed);
    gm->PlayUIDenySoundEffect();
    gm->WarningPopupNotify(kNotEnoughCoins);
    return;
  }
  data.currency -= *price;
  seconds += 1;
  gm->UpdateCurrencyPanel();
  gm->PlayRewardSoundEffect();
  gm->SaveGame();
  SetupPowerupContent();
}

}  // namespace velmora
