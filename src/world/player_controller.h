#pragma once
// The avatar: climbs at upForce while the screen (or the primary button) is held, falls under
// gravity otherwise, tilts with its vertical speed, tumbles in the menu, crashes on blocks.

#include "platform/engine.h"
#include "world/run_host.h"

namespace platform {
class Rigidbody;
class ParticleSystem;
}  // namespace platform

namespace velmora {

class LevelController;

class PlayerController final : public platform::Component, public platform::Singleton<PlayerController> {
 public:
  // scene settings
  float upForce = 3.5f;
  float minTurnAngle = -30.0f;
  float maxTurnAngle = 30.0f;
  platform::Ref<platform::SceneObject> skinsContainer;

  // state
  platform::Ref<platform::SceneObject> graphics;
  platform::Ref<platform::ParticleSystem> trail;
  platform::Ref<platform::ParticleSystem> explosion;
  bool isDead = false;
  bool isHovering = false;  // held still until the run's first press
  bool controlJump = false;
  float turnAngle = 0;
  platform::Ref<platform::Rigidbody> playerRigidbody;
  platform::Ref<LevelController> levelController;
  HostRef<WorldSounds> audioManager;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const platform::Collision& collision) override;
  void OnTriggerEnter(platform::Collider& other) override;

  void SetupPlayer();
  void StartPlayer();
  // Holds the avatar level with its tilt until StartPlayer, gliding to `height` (where the
  // corridor leaves it room to climb and to fall).
  void HoverPlayer(float height);
  // StartPlayer from a hover, at the first press: the flight begins from rest, and the input
  // lifts from the next frame on, so a short first press starts a fall, not a hop.
  void StartPlayerFromRest();
  void StopPlayer();
  void ResetPlayer();
  void UpdateSkin(const platform::ObjectTemplate& skin);

  // Whether this frame's input holds the avatar up: the primary button, or a first touch
  // that is held still (a touch that began or moves this frame does not count).
  static bool InputHeld();

  // Crashes since the scene began: what the camera's shake watches.
  int crashCount() const { return crashCount_; }

 private:
  // The fixed step of the last crash: a second contact in that step is the same crash, even
  // when a spare life already set the avatar flying again inside the first one.
  double crashStepTime_ = -1;
  int crashCount_ = 0;
  // The skin's own crash burst, which reduced flashing softens at each crash.
  int explosionBurst_ = 0;
  platform::Color explosionEmission_{0, 0, 0, 1};
  void softenCrashFlash();
  void findRigidbody();
  bool tiltApplied_ = false;
  uint64_t restFrame_ = 0;  // the frame of the last start from rest
  float hoverHeight_ = 0;
};

}  // namespace velmora
