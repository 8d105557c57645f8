// Set-up of the corridor: templates, pools and the first stretch of blocks.
#include "platform/core/templates.h"
#include "world/extensions.h"
#include "world/level_controller.h"
#include "world/player_controller.h"

namespace velmora {

using platform::ObjectTemplate;
using platform::Resources;
using platform::SceneObject;
using platform::Vector3;

namespace {
const ObjectTemplate* loadBlockTemplate(const std::string& blockID, const char* kind) {
  std::string error;
  const ObjectTemplate* t = Resources::loadTemplate("Prefabs/Blocks/" + blockID + "/" + kind, &error);
  if (!t) platform::Log::error("SetupLevel: " + error);
  return t;
}
}  // namespace

const Block* LevelController::blockStyle() const {
  const RunHost* gm = gameManager.get();
  return gm ? &gm->CurrentBlockType() : nullptr;
}

void LevelController::fillPool(Pool& pool, const ObjectTemplate* prefab, SceneObject* stack, float count) {
  if (!prefab) return;
  for (int k = 0; static_cast<float>(k) < count; ++k) {
    SceneObject* copy = Resources::instantiate(*prefab, stack ? &stack->transform() : nullptr);
    copy->transform().setPosition(stackBlockPosition);
    copy->transform().setRotation(platform::IdentityRotation());
    copy->setName(prefab->root.name);
    copy->transform().setLocalPosition({0, 0, 0});
    copy->setActive(false);
    setColourTrigger(copy, false);  // the colour logic arms one placed block at a time
    pool.pushBack(copy);
  }
}

SceneObject* LevelController::frontOf(Pool& pool, const ObjectTemplate* prefab, SceneObject* stack) {
  // A pool that ran dry grows by one copy rather than failing the placement.
  while (!pool.empty() && !pool.front()) pool.popFront();
  if (pool.empty()) {
    platform::Log::warning("LevelController: a block pool ran dry; making one more copy");
    fillPool(pool, prefab, stack, 1.0f);
    if (pool.empty()) return nullptr;
  }
  return pool.front().get();
}

LevelController::ObjectRef LevelController::takeFront(Pool& pool, const ObjectTemplate* prefab, SceneObject* stack) {
  if (!frontOf(pool, prefab, stack)) return {};
  return pool.popFront();
}

LevelController::ObjectRef LevelController::takeIntoHolder(Pool& pool, const ObjectTemplate* prefab, SceneObject* stack) {
  if (!holder) return {};
  ObjectRef block = takeFront(pool, prefab, stack);
  if (!block) return {};
  holderBlocks.pushBack(block);
  block->transform().setParent(&holder->transform());
  return block;
}

float LevelController::nextBlockX(const platform::Transform& last, const platform::Transform& next) const {
  return last.localPosition().x + last.lossyScale().x * 0.5f + next.lossyScale().x * 0.5f + blockGap;
}

void LevelController::SetupLevel() {
  if (!gameManager) gameManager = getComponent<RunHost>();
  if (!pController) pController = engine().findObjectOfType<PlayerController>();
  RunHost* gm = gameManager.get();
  if (!gm) {
    platform::Log::error("SetupLevel: no run host (the GameManager) on the level's object");
    return;
  }

  SetLevelData(gm->Record().selectedDifficulty);
  unlockedBlockTypes = {MainBlockType::basicBlock};
  placementCounts = {};

  const std::string& blockID = gm->CurrentBlockType().blockID;
  basicBlockPrefab = loadBlockTemplate(blockID, "BaseBlock");
  advancedBlockPrefab = loadBlockTemplate(blockID, "AdvancedBlock");
  advancedBlock2Prefab = loadBlockTemplate(blockID, "AdvancedBlock2");
  extraBlockPrefab = loadBlockTemplate(blockID, "ExtraBlock");

  globalBasicBlockConatiner.clear();
  globalAdvancedBlockConatiner.clear();
  globalExtraBlockConatiner.clear();
  holderBlocks.clear();

  for (auto* stack : {holder.get(), basicBlockStack.get(), advancedBlockStack.get(), extraBlockStack.get()})
    if (stack) Extensions::Clear(stack->transform());

  const float q = globalPoolBlocksQuantity;
  // The queues hold every copy of their kind at once; reserving avoids growth in a run.
  const auto capacity = static_cast<size_t>(std::max(0.0f, 4.0f * q)) + 8;
  for (Pool* p : {&globalBasicBlockConatiner, &globalAdvancedBlockConatiner, &globalAdvancedBlock2Conatiner,
                  &globalExtraBlockConatiner, &holderBlocks})
    p->reserve(capacity + static_cast<size_t>(std::max(holderCapacity, 0)));
  fillPool(globalBasicBlockConatiner, basicBlockPrefab, basicBlockStack.get(), 2.0f * q);
  fillPool(globalAdvancedBlockConatiner, advancedBlockPrefab, advancedBlockStack.get(), 2.0f * q);
  fillPool(globalExtraBlockConatiner, extraBlockPrefab, extraBlockStack.get(), 4.0f * q);

  usedColors.clear();
  ColorSet set = GetColorFromPalette();
  previousSet = currentSet = nextSet = set;
  colorSetChosen = true;
  usedColors.push_back(set.blockColor);
  colorMV = minColorMV;
  propBLock = platform::PropertyBlock();
  pauseColorModifier = true;
  ChangeAmbientColor();

  canSpawnCollectibles = false;
  UnlockCollectible(CollectibleTypes::CurrencyBundle);
  currentSpawningGap = 0;
  spawnBlockType = 0;

  placeFirstBlock();
  for (int j = 0; j < holderCapacity; ++j) {
    if (j <= safezoneBlockCount) {
      placeSafeZoneBlock();
      if (j == safezoneBlockCount) {
        currentMainBlockDistance = mainBlockDistance;
        lastMainBlockType = unlockedBlockTypes.front();
      }
      continue;
    }
    if (j == safezoneBlockCount + 5) EnableCollectibleSpawning();
    BlockAllocatorImproved();
  }
  DisableCollectibleSpawning();
}

void LevelController::placeFirstBlock() {
  ObjectRef first = takeIntoHolder(globalExtraBlockConatiner, extraBlockPrefab, extraBlockStack.get());
  if (!first) return;
  platform::Transform& t = first->transform();
  t.setLocalPosition(firstBlockPos);
  t.setLocalScale({1, 1, 1});
  first->setActive(true);
  lastBlockInstance = first;
  ++placementCounts.outsideRule;
  SetBlockColor(first.get());
}

void LevelController::placeSafeZoneBlock() {
  SceneObject* last = lastBlockInstance.get();
  if (!last) return;
  ObjectRef block = takeIntoHolder(globalExtraBlockConatiner, extraBlockPrefab, extraBlockStack.get());
  if (!block) return;
  platform::Transform& t = block->transform();
  const platform::Transform& lt = last->transform();
  float x = nextBlockX(lt, t);
  float y;
  do {
    y = platform::Random::Range(-0.5f, 0.5f);
  } while (y == lt.localPosition().y);
  t.setLocalScale({1, 1, 1});
  t.setLocalPosition({x, y, 0});
  block->setActive(true);
  lastBlockInstance = block;
  ++placementCounts.outsideRule;
  SetBlockColor(block.get());
}

}  // namespace velmora
