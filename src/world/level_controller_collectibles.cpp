// Pickups on blocks: when a block gets them, how many, of which kind, and the unlock schedule.
#include <algorithm>

#include "platform/core/templates.h"
#include "world/extensions.h"
#include "world/level_controller.h"

namespace velmora {

using platform::Random;
using platform::SceneObject;
using platform::Transform;

namespace {
// The drawn weight decides the kind by its value (exact float comparison on purpose).
CollectibleTypes kindForWeight(float w) {
  if (w == 0.1f) return CollectibleTypes::ExtraLife;
  if (w == 0.13f) return CollectibleTypes::Shield;
  if (w == 0.15f) return CollectibleTypes::KeysBundle;
  if (w == 0.27f) return CollectibleTypes::Score2x;
  return CollectibleTypes::CurrencyBundle;
}
}  // namespace

bool LevelController::IsUnlocked(CollectibleTypes type) const {
  return std::find(unlockedCollectibles.begin(), unlockedCollectibles.end(), type) != unlockedCollectibles.end();
}

void LevelController::EnableCollectibleSpawning() {
  currentSpawningGap = Random::Range(0, 2);
  spawnBlockType = 0;
  canSpawnCollectibles = true;
}

void LevelController::DisableCollectibleSpawning() {
  collectibleHolders.clear();
  canSpawnCollectibles = false;
}

void LevelController::UnlockCollectible(CollectibleTypes type) {
  if (!IsUnlocked(type)) unlockedCollectibles.push_back(type);
}

void LevelController::LockCollectible(CollectibleTypes type) {
  auto it = std::find(unlockedCollectibles.begin(), unlockedCollectibles.end(), type);
  if (it != unlockedCollectibles.end()) unlockedCollectibles.erase(it);
}

void LevelController::UnlockShieldCollectible() { UnlockCollectible(CollectibleTypes::Shield); }

void LevelController::CollectibleDestroyer(SceneObject* collectibleHolder) {
  // The first child that is not already on its way out: a rebuild may visit an anchor twice
  // in one frame.
  for (Transform* child : collectibleHolder->transform().children()) {
    if (!child->gameObject()->isDestroying()) {
      platform::Destroy(child->gameObject());
      return;
    }
  }
}

void LevelController::CollectibleSpawner() {
  SceneObject* block = lastBlockInstance.get();
  if (!canSpawnCollectibles || !block) return;
  if (currentSpawningGap > 0) {
    --currentSpawningGap;
    return;
  }
  const int d = currentMainBlockDistance;
  if (d == 1 || d == mainBlockDistance) return;
  if (spawnBlockType >= 0) {
    if (d != 0) return;
  } else if (spawnBlockType != -1 || d < 1) {
    return;
  }

  collectibleHolders.clear();
  for (Transform* child : block->transform().children())
    if (child->gameObject()->compareTag("CollectibleHolder")) collectibleHolders.emplace_back(child->gameObject());

  if (spawnBlockType >= 0 && lastMainBlockType == MainBlockType::advancedBlock) {
    int i = Extensions::Probability(multiCollectibleProbability);
    if (i >= 0 && multiCollectibleProbability[static_cast<size_t>(i)] == 0.6f) {
      size_t drop = static_cast<size_t>(Random::Range(0, 2));
      if (drop < collectibleHolders.size()) collectibleHolders.erase(collectibleHolders.begin() + static_cast<std::ptrdiff_t>(drop));
    }
  }

  for (const ObjectRef& anchorRef : collectibleHolders) {
    SceneObject* anchor = anchorRef.get();
    if (!anchor) continue;
    Transform& at = anchor->transform();
    const int sibling = at.siblingIndex();
    at.setParent(nullptr, true);
    at.setLocalScale({1, 1, 1});

    int index = Extensions::Probability(collectibleTypeProbability);
    CollectibleTypes kind = kindForWeight(collectibleTypeProbability[static_cast<size_t>(index)]);
    if (!IsUnlocked(kind)) kind = CollectibleTypes::CurrencyBundle;

    const auto slot = static_cast<size_t>(kind);
    const platform::ObjectTemplate* prefab =
        slot < collectiblePrefabs.size() ? platform::Resources::loadTemplate(collectiblePrefabs[slot]) : nullptr;
    if (prefab) {
      SceneObject* pickup = platform::Resources::instantiate(*prefab, &at);
      Transform& pt = pickup->transform();
      pt.setLocalPosition({0, 0, 0});
      pt.setLocalRotation(platform::IdentityRotation());
      pt.setLocalScale(prefab->root.scale);
    } else {
      platform::Log::error("CollectibleSpawner: no pickup template for kind " + std::to_string(slot));
    }

    at.setParent(&block->transform(), true);
    at.setSiblingIndex(sibling);
    if (kind != CollectibleTypes::CurrencyBundle) LockCollectible(kind);
  }

  spawnBlockType = 1;
  collectibleHolders.clear();
  currentSpawningGap = Random::Range(minSpawningGap, maxSpawningGap + 1);
}

platform::Routine LevelController::CollectibleUnlocker() {
  std::vector<CollectibleTypes> addedTypes;
  if (isHard()) addedTypes.push_back(CollectibleTypes::ExtraLife);
  auto added = [&](CollectibleTypes k) { return std::find(addedTypes.begin(), addedTypes.end(), k) != addedTypes.end(); };
  for (int round = 0; round < 5; ++round) {
    co_await platform::WaitSeconds{2.0f};
    auto kind = static_cast<CollectibleTypes>(Random::Range(0, 5));
    while (IsUnlocked(kind) || added(kind) || (kind == CollectibleTypes::ExtraLife && added(CollectibleTypes::Shield))) {
      kind = static_cast<CollectibleTypes>(Random::Range(0, 5));
      co_await platform::NextFrame{};
    }
    unlockedCollectibles.push_back(kind);
    addedTypes.push_back(kind);
    co_await platform::NextFrame{};
  }
}

}  // namespace velmora
