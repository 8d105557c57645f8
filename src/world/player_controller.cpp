#include "world/player_controller.h"

#include <algorithm>

#include "data/comfort_settings.h"

#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/ui/ui_system.h"
#include "world/bundle_collectible.h"
#include "world/crash_flash.h"
#include "world/extensions.h"
#include "world/i_can_be_picked.h"
#include "world/level_controller.h"
#include "world/powerup_collectible.h"

namespace velmora {

namespace {
// Which sound a pickup makes: its bundle or power-up kind; a plain pickup has none.
CollectibleTypes PickupKind(const platform::Component& c) {
  if (auto* bundle = dynamic_cast<const BundleCollectible*>(&c)) return bundle->bundleType;
  if (auto* powerup = dynamic_cast<const PowerupCollectible*>(&c)) return powerup->collectibleType;
  return CollectibleTypes::NumberOfTypes;
}
}  // namespace

using platform::Input;
using platform::Random;
using platform::Time;

namespace {
constexpr float kHoverGlideSpeed = 2.5f;  // world units per second: a quarter second to the middle
}  // namespace

void PlayerController::Awake() { registerInstance(this); }

void PlayerController::findRigidbody() {
  if (!playerRigidbody) playerRigidbody = getComponent<platform::Rigidbody>();
}

void PlayerController::Start() {
  findRigidbody();
  // Held still in the menu; but "Play again" starts the run in the scene's first frame,
  // before this Start, and that run's avatar must fall and collide.
  const RunHost* gm = RunHost::Current();
  if (auto* body = playerRigidbody.get(); body && !(gm && gm->IsRunGoing())) body->setKinematic(true);
  levelController = engine().findObjectOfType<LevelController>();
  audioManager = engine().findObjectOfType<WorldSounds>(true);
}

bool PlayerController::InputHeld() {
  // A press on a button belongs to the interface, not to the flight.
  if (const platform::UISystem* ui = platform::UISystem::current(); ui && ui->pointerPressingSelectable()) return false;
  if (Input::getMouseButton(0) || Input::actionHeld(platform::InputAction::Climb)) return true;
  return Input::touchCount() > 0 && Input::getTouch(0).phase == platform::TouchPhase::Stationary;
}

void PlayerController::Update() {
  const RunHost* gm = RunHost::Current();
  if (isHovering) {
    // A short glide, not a jump, to the hover height.
    platform::Vector3 p = transform().position();
    const float step = kHoverGlideSpeed * Time::deltaTime();
    if (p.y != hoverHeight_) {
      p.y = p.y < hoverHeight_ ? std::min(p.y + step, hoverHeight_) : std::max(p.y - step, hoverHeight_);
      transform().setPosition(p);
    }
    return;
  }
  if (isDead) return;
  if (gm && gm->IsRunGoing()) {
    controlJump = restFrame_ != Time::frameCount() && InputHeld();
    float vy = playerRigidbody ? playerRigidbody->velocity().y : 0.0f;
    const float before = turnAngle;
    if (vy > 0 && turnAngle <= maxTurnAngle) turnAngle += 3;
    else if (vy < 0 && turnAngle >= minTurnAngle) turnAngle -= 1;
    // Setting the same rotation again would still mark the avatar's subtree as moved.
    if (turnAngle != before || !tiltApplied_) transform().setRotation(platform::Euler(0, 0, turnAngle));
    tiltApplied_ = true;
  } else {
    auto a = static_cast<float>(Random::Range(20, 35));
    auto c = static_cast<float>(Random::Range(40, 55));
    float dt = Time::deltaTime();
    transform().rotate({a * dt, 0, c * dt});
  }
}

void PlayerController::FixedUpdate() {
  // A kinematic body keeps a velocity set on it and applies it on release: writing the climb
  // while crashed would launch the avatar upwards when the run continues.
  if (isDead || !controlJump) return;
  if (auto* body = playerRigidbody.get(); body && !body->isKinematic()) body->setVelocity({0, upForce, 0});
}

void PlayerController::OnCollisionEnter(const platform::Collision& collision) {
  if (isDead) return;  // one crash per run segment, even if two parts touch in one step
  const platform::TimeState& now = engine().time();
  if (now.inFixedStep && now.fixedTime == crashStepTime_) return;
  if (now.inFixedStep) crashStepTime_ = now.fixedTime;
  isDead = true;
  if (auto* model = graphics.get()) model->setActive(false);
  if (auto* t = trail.get()) t->stop();
  ++crashCount_;
  softenCrashFlash();
  if (auto* e = explosion.get()) e->play();
  // The screen flashes in the skin's own crash colour.
  if (auto* flash = getComponent<CrashFlash>())
    flash->Play(explosion ? explosion->startColor : platform::Color::white());
  if (auto* audio = audioManager.get()) audio->PlayDeathSound();
  platform::SceneObject* touched = collision.gameObject();
  platform::Transform* root = touched ? touched->transform().parent() : nullptr;
  if (RunHost* gm = RunHost::Current()) gm->PauseGame(root ? root->gameObject() : touched);
}

void PlayerController::OnTriggerEnter(platform::Collider& other) {
  platform::SceneObject* volume = other.gameObject();
  if (!volume) return;
  platform::Ref<platform::SceneObject> keep(volume);
  for (const auto& c : volume->components()) {
    if (auto* pickable = dynamic_cast<ICanBePicked*>(c.get())) {
      if (auto* audio = audioManager.get()) audio->PlayPickupSound(PickupKind(*c));
      pickable->PickUp();
      break;
    }
  }
  if (keep && volume->compareTag("Block"))
    if (auto* level = levelController.get()) level->ChangeAmbientColor();
}

void PlayerController::SetupPlayer() {
  findRigidbody();
  if (auto* body = playerRigidbody.get()) body->setKinematic(true);
  if (auto* t = trail.get()) t->stop();
}

void PlayerController::StartPlayer() {
  findRigidbody();
  tiltApplied_ = false;  // the menu tumble turned the avatar; the next frame sets the tilt
  isDead = false;
  isHovering = false;
  controlJump = false;
  if (auto* body = playerRigidbody.get()) {
    body->setKinematic(false);
    body->setVelocity({0, 0, 0});  // from rest: only input held from now on lifts it
  }
  if (auto* t = trail.get()) t->play();
}

void PlayerController::HoverPlayer(float height) {
  findRigidbody();
  isHovering = true;
  hoverHeight_ = height;
  if (auto* body = playerRigidbody.get()) body->setKinematic(true);
  transform().setRotation(platform::Euler(0, 0, turnAngle));
}

void PlayerController::StartPlayerFromRest() {
  StartPlayer();
  restFrame_ = Time::frameCount();
}

void PlayerController::StopPlayer() {
  findRigidbody();
  isHovering = false;
  if (auto* body = playerRigidbody.get()) body->setKinematic(true);
  if (auto* t = trail.get()) t->stop();
}

void PlayerController::ResetPlayer() {
  transform().setPosition({0, 1, 0});
  if (auto* model = graphics.get()) model->setActive(true);
}

void PlayerController::UpdateSkin(const platform::ObjectTemplate& skin) {
  platform::SceneObject* container = skinsContainer.get();
  if (!container) return;
  Extensions::Clear(container->transform());
  platform::SceneObject* copy = platform::Resources::instantiate(skin, &container->transform());
  copy->setName(skin.root.name);
  copy->transform().setLocalPosition({0, 0, 0});
  platform::Transform& t = copy->transform();
  graphics = t.child(0) ? t.child(0)->gameObject() : nullptr;
  trail = t.child(1) ? t.child(1)->gameObject()->getComponent<platform::ParticleSystem>() : nullptr;
  explosion = t.child(2) ? t.child(2)->gameObject()->getComponent<platform::ParticleSystem>() : nullptr;
  if (auto* tr = trail.get()) tr->stop();
  if (auto* e = explosion.get()) {
    explosionBurst_ = e->burstCount;
    explosionEmission_ = e->materialEmission();
  }
}

void PlayerController::softenCrashFlash() {
  platform::ParticleSystem* e = explosion.get();
  if (!e) return;
  const bool soft = Comfort().reducedFlashing;
  e->burstCount = soft ? static_cast<int>(static_cast<float>(explosionBurst_) * comfort::kReducedCrashBurst) : explosionBurst_;
  platform::Color glow = explosionEmission_;
  if (soft) glow = platform::Color{glow.r * comfort::kReducedCrashEmission, glow.g * comfort::kReducedCrashEmission,
                                   glow.b * comfort::kReducedCrashEmission, glow.a};
  if (!(glow == e->materialEmission())) e->setMaterialEmission(glow);
}

}  // namespace velmora
