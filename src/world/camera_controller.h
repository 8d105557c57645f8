#pragma once
// Follows the avatar during a run with a short spring lag, and turns into the run's angle; the
// run's framing can take the window's shape into account (run_framing.h).
// Keeps its bloom's intensity to the player's reduced-flashing setting, and shakes briefly at a
// crash unless the player turned screen shake off.

#include "platform/engine.h"
#include "world/run_framing.h"
#include "world/run_host.h"

namespace velmora {

class LevelController;
class PlayerController;

class CameraController : public platform::Component {
 public:
  float smoothSpeed = 0.125f;
  platform::Vector3 transitionPosition{2.5f, 1.5f, -10.0f};
  platform::Vector3 transitionAngle{4.0f, -8.0f, 0.0f};
  // When set, the run position's x and z follow the window's shape (transitionPosition keeps
  // its height): the same stretch of corridor shows ahead in every window.
  RunFraming framing;
  platform::Vector3 offset{0, 0, 0};
  platform::Vector3 velocity{0, 0, 0};
  HostRef<RunHost> gameManager;
  platform::Ref<LevelController> levelController;

  void Start() override;
  void LateUpdate() override;
  void ResetCamera();
  platform::Routine RotateCamera();
  void Configure(platform::Fields& f) override;

  // A crash's shake: world units of travel at its start, fading to nothing in kShakeSeconds.
  static constexpr float kCrashShake = 0.18f, kShakeSeconds = 0.3f;
  // Starts a shake of `strength` world units (0: none); it rides on the camera's position and
  // leaves it exactly where it would have been.
  void Shake(float strength);
  // How far the shake has moved the camera this frame.
  platform::Vector3 shakeOffset() const { return shakeApplied_; }

 private:
  platform::SceneObject* avatar() const;
  // Puts the comfort settings on this camera's bloom when they changed since last time.
  void applyComfort();
  void applyShake(float dt);
  void follow();
  // Places transitionPosition and offset for the screen's shape, when it changed since.
  void frameForScreen();
  int comfortRevision_ = -1;
  platform::Ref<PlayerController> player_;
  int crashesSeen_ = 0;
  float shakeStrength_ = 0, shakeLeft_ = 0;
  platform::Vector3 shakeApplied_{0, 0, 0};
  platform::Vector3 avatarStart_{0, 0, 0};
  bool started_ = false;
  unsigned framedRevision_ = 0;
  bool framed_ = false;
};

}  // namespace velmora
