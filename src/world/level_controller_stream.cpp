// The block stream during a run: movement, placement, recycling, and the rebuild after a crash.
#include <algorithm>

#include "platform/physics/collider.h"
#include "world/level_controller.h"
#include "world/player_controller.h"

namespace velmora {

using platform::Random;
using platform::SceneObject;
using platform::Time;
using platform::Transform;

void LevelController::WorldMovement() {
  if (!holder) return;
  const float dx = -levelSpeed * Time::deltaTime();
  for (Transform* block : holder->transform().children()) block->translate({dx, 0, 0});
}

void LevelController::UnlockBlockType(MainBlockType blockType) { unlockedBlockTypes.push_back(blockType); }

void LevelController::setColourTrigger(SceneObject* block, bool enabled) {
  // The block's own collider is the colour trigger; the solid ones sit on its children.
  if (auto* trigger = block->getComponent<platform::Collider>()) trigger->setEnabled(enabled);
}

void LevelController::BlockAllocatorImproved() {
  SceneObject* last = lastBlockInstance.get();
  if (!last || !holder) return;
  const Transform& lt = last->transform();
  const bool extra = currentMainBlockDistance < mainBlockDistance;
  const Draw d = nextDraw(*last, extra, isHard());

  ObjectRef n = extra ? takeIntoHolder(globalExtraBlockConatiner, extraBlockPrefab, extraBlockStack.get())
                      : takeIntoHolder(poolOf(d.kind), prefabOf(d.kind), stackOf(d.kind));
  if (!n) return;
  ++placementCounts.placed[extra ? PlacementCounts::kExtra : static_cast<size_t>(d.kind)];
  if (extra) {
    currentMainBlockDistance += 1;
  } else {
    lastMainBlockType = d.kind;
    currentMainBlockDistance = 0;
  }
  Transform& t = n->transform();
  const float x = nextBlockX(lt, t);
  t.setLocalScale({d.width, d.height, 1});
  t.setLocalPosition({x, d.y, 0});
  if (!n->activeSelf()) n->setActive(true);
  lastBlockInstance = n;

  CollectibleSpawner();
  setColourTrigger(n.get(), enableColorChangeTrigger);
  enableColorChangeTrigger = false;
  SetBlockColor(n.get());
}

void LevelController::destroyPickupsOn(SceneObject* block) {
  for (Transform* child : block->transform().children()) {
    SceneObject* anchor = child->gameObject();
    if (anchor->compareTag("CollectibleHolder") && anchor->transform().childCount() > 0) CollectibleDestroyer(anchor);
  }
}

void LevelController::recycle(SceneObject* block) {
  const std::string& name = block->name();
  Transform& t = block->transform();
  if (basicBlockPrefab && name == basicBlockPrefab->root.name) {
    globalBasicBlockConatiner.pushBack(block);
    if (basicBlockStack) t.setParent(&basicBlockStack->transform());
  } else if (advancedBlockPrefab && name == advancedBlockPrefab->root.name) {
    globalAdvancedBlockConatiner.pushBack(block);
    if (advancedBlockStack) t.setParent(&advancedBlockStack->transform());
  } else if (advancedBlock2Prefab && name == advancedBlock2Prefab->root.name) {
    globalAdvancedBlock2Conatiner.pushBack(block);
    if (advancedBlock2Stack) t.setParent(&advancedBlock2Stack->transform());
  } else {
    globalExtraBlockConatiner.pushBack(block);
    if (extraBlockStack) t.setParent(&extraBlockStack->transform());
    if (extraBlockPrefab) t.setLocalScale(extraBlockPrefab->root.scale);
  }
  t.setLocalPosition({0, 0, 0});
  // Disarmed, so that a copy placed again outside the regular rule (a rebuild's safe zone)
  // cannot start a colour change.
  setColourTrigger(block, false);
  destroyPickupsOn(block);
}

void LevelController::BlockRemover() {
  const float line = firstBlockPos.x - 1.0f;
  while (!holderBlocks.empty()) {
    SceneObject* front = holderBlocks.front().get();
    if (front && front->transform().position().x > line) break;
    holderBlocks.popFront();
    if (front) recycle(front);
  }
}

void LevelController::LevelRegenerator(SceneObject* /*regenerationPoint*/) {
  currentSet = previousSet;
  nextSet = previousSet;
  colorMV = minColorMV;

  // Every kind goes back to its own pool, so an unlocked advanced-2 block can never turn up
  // as an extra block.
  while (!holderBlocks.empty()) {
    ObjectRef block = holderBlocks.popFront();
    if (block) recycle(block.get());
  }

  lastBlockInstance.reset();
  canSpawnCollectibles = false;
  unlockedCollectibles.clear();
  if (collectibleUnlocker) stopRoutine(collectibleUnlocker);
  collectibleUnlocker = {};
  UnlockCollectible(CollectibleTypes::CurrencyBundle);
  currentSpawningGap = 0;
  spawnBlockType = 0;

  placeFirstBlock();
  for (int i = 0; i < holderCapacity; ++i) {
    if (i < continueSafezoneBlockCount) {
      placeSafeZoneBlock();
    } else if (i == continueSafezoneBlockCount) {
      SceneObject* last = lastBlockInstance.get();
      if (!last) continue;
      ObjectRef block = takeIntoHolder(globalBasicBlockConatiner, basicBlockPrefab, basicBlockStack.get());
      if (!block) continue;
      Transform& t = block->transform();
      float x = nextBlockX(last->transform(), t);
      float y = Random::Range(yMinMainPos, yMaxMainPos);
      t.setLocalPosition({x, y, 0});
      currentMainBlockDistance = 0;
      block->setActive(true);
      lastBlockInstance = block;
      ++placementCounts.outsideRule;
      SetBlockColor(block.get());
      lastMainBlockType = MainBlockType::basicBlock;
    } else {
      if (i == continueSafezoneBlockCount + 5) EnableCollectibleSpawning();
      BlockAllocatorImproved();
    }
  }
  DisableCollectibleSpawning();
}

void LevelController::StartLevel() {
  levelSpeed = minLevelSpeed;
  pauseColorModifier = false;
  ChangeAmbienceSpeed();
  ChangeAmbientColor();
  EnableCollectibleSpawning();
  collectibleUnlocker = startRoutine(CollectibleUnlocker());
  const RunHost* gm = gameManager.get();
  bool landscape = gm && gm->Record().orientationMode;
  if (landscape) startRoutine(LevelSpeedModification(minLevelSpeed, maxLevelSpeedLandscape, speedModificationDurationLandscape));
  else startRoutine(LevelSpeedModification(minLevelSpeed, maxLevelSpeed, speedModificationDuration));
}

void LevelController::PauseLevel() {
  pauseColorModifier = true;
  if (colorModifierInstance) stopRoutine(colorModifierInstance);
  colorModifierInstance = {};
  DisableCollectibleSpawning();
}

void LevelController::ResumeLevel() {
  pauseColorModifier = false;
  ChangeAmbientColor();
  EnableCollectibleSpawning();
  unlockedCollectibles.clear();
  UnlockCollectible(CollectibleTypes::CurrencyBundle);
  collectibleUnlocker = startRoutine(CollectibleUnlocker());
}

void LevelController::StopLevel() {
  stopAllRoutines();
  DisableCollectibleSpawning();
}

}  // namespace velmora
