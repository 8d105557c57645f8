#include "world/level_controller.h"

#include "world/player_controller.h"

namespace velmora {

void LevelController::Awake() { registerInstance(this); }

void LevelController::Start() {
  gameManager = getComponent<RunHost>();
  pController = engine().findObjectOfType<PlayerController>();
}

bool LevelController::InvokeMethod(std::string_view name) {
  if (name == "UnlockShieldCollectible") {
    UnlockShieldCollectible();
    return true;
  }
  return false;
}

bool LevelController::running() const {
  const RunHost* gm = gameManager.get();
  const PlayerController* player = pController.get();
  return gm && gm->IsRunGoing() && player && !player->isDead;
}

bool LevelController::isHard() const {
  const RunHost* gm = gameManager.get();
  return gm && gm->Record().selectedDifficulty == static_cast<int>(GameMode::Hard);
}

void LevelController::SetLevelData(int mode) {
  const BaseLevelData* data = nullptr;
  switch (mode) {
    case static_cast<int>(GameMode::Easy): data = &EasyMode; break;
    case static_cast<int>(GameMode::Normal): data = &NormalMode; break;
    case static_cast<int>(GameMode::Hard): data = &HardMode; break;
    default: return;  // an unknown difficulty keeps the previous values
  }
  minLevelSpeed = data->minLevelSpeed;
  maxLevelSpeed = data->maxLevelSpeed;
  maxLevelSpeedLandscape = data->maxLevelSpeedLandscape;
  speedModificationDuration = data->speedModificationDuration;
  speedModificationDurationLandscape = data->speedModificationDurationLandscape;
}

void LevelController::Update() {
  if (!running()) return;
  WorldMovement();
  if (static_cast<int>(holderBlocks.size()) < holderCapacity) {
    pauseColorModifier = false;
    BlockAllocatorImproved();
  } else {
    pauseColorModifier = true;
  }
  BlockRemover();
}

}  // namespace velmora
