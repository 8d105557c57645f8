#include "world/powerup_collectible.h"

#include "world/collectible_kind_names.h"
#include "world/level_controller.h"

namespace velmora {

void PowerupCollectible::Start() {
  gameManager = RunHost::Current();
  levelController = LevelController::Instance();
}

void PowerupCollectible::PickUp() {
  isCollected = true;
  RunHost* gm = gameManager ? gameManager.get() : RunHost::Current();
  if (gm) gm->CollectiblePowerup(collectibleType);
  platform::Destroy(gameObject());
}

void PowerupCollectible::OnDestroy() {
  // A collected power-up gives its kind back when its effect ends, not here.
  if (isCollected) return;
  LevelController* level = levelController ? levelController.get() : LevelController::Instance();
  if (level) level->UnlockCollectible(collectibleType);
}

void PowerupCollectible::Configure(platform::Fields& f) {
  ReadCollectibleKind(f, "collectibleType", collectibleType);
  if (collectibleType == CollectibleTypes::CurrencyBundle || collectibleType == CollectibleTypes::KeysBundle)
    f.fail("collectibleType", "a power-up is Score2x, ExtraLife or Shield");
}

}  // namespace velmora
