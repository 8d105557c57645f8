#pragma once
// Follows the avatar during a run with a short spring lag, and turns into the run's angle.
// Keeps its bloom's intensity to the player's reduced-flashing setting.

#include "platform/engine.h"
#include "world/run_host.h"

namespace velmora {

class LevelController;

class CameraController : public platform::Component {
 public:
  float smoothSpeed = 0.125f;
  platform::Vector3 transitionPosition{2.5f, 1.5f, -10.0f};
  platform::Vector3 transitionAngle{4.0f, -8.0f, 0.0f};
  platform::Vector3 offset{0, 0, 0};
  platform::Vector3 velocity{0, 0, 0};
  HostRef<RunHost> gameManager;
  platform::Ref<LevelController> levelController;

  void Start() override;
  void LateUpdate() override;
  void ResetCamera();
  platform::Routine RotateCamera();
  void Configure(platform::Fields& f) override;

 private:
  platform::SceneObject* avatar() const;
  // Puts the comfort settings on this camera's bloom when they changed since last time.
  void applyComfort();
  int comfortRevision_ = -1;
};

}  // namespace velmora
