#include "world/bundle_collectible.h"

#include "world/collectible_kind_names.h"
#include "world/level_controller.h"

namespace velmora {

void BundleCollectible::Start() { levelController = LevelController::Instance(); }

void BundleCollectible::PickUp() {
  if (RunHost* gm = RunHost::Current()) gm->AddBundles(bundleType, currencyValue);
  platform::Destroy(gameObject());
}

void BundleCollectible::OnDestroy() {
  // Keys become placeable again once this bundle is gone, whether it was picked or not.
  if (bundleType != CollectibleTypes::KeysBundle) return;
  LevelController* level = levelController ? levelController.get() : LevelController::Instance();
  if (level) level->UnlockCollectible(CollectibleTypes::KeysBundle);
}

void BundleCollectible::Configure(platform::Fields& f) {
  ReadCollectibleKind(f, "bundleType", bundleType);
  f.read("currencyValue", currencyValue);
  if (bundleType != CollectibleTypes::CurrencyBundle && bundleType != CollectibleTypes::KeysBundle)
    f.fail("bundleType", "a bundle holds CurrencyBundle or KeysBundle");
  if (currencyValue < 0) f.fail("currencyValue", "must not be negative");
}

}  // namespace velmora
