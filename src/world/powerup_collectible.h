#pragma once
// A double-score, extra-life or shield pickup.

#include "data/game_types.h"
#include "platform/engine.h"
#include "world/i_can_be_picked.h"
#include "world/run_host.h"

namespace velmora {

class LevelController;

class PowerupCollectible : public platform::Component, public ICanBePicked {
 public:
  CollectibleTypes collectibleType = CollectibleTypes::Score2x;
  bool isCollected = false;
  HostRef<RunHost> gameManager;
  platform::Ref<LevelController> levelController;

  void Start() override;
  void OnDestroy() override;
  void PickUp() override;
  void Configure(platform::Fields& f) override;
};

}  // namespace velmora
