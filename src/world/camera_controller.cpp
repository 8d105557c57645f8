#include "world/camera_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/comfort_settings.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/render/post_processing.h"
#include "platform/render/render_world.h"
#include "world/level_controller.h"
#include "world/player_controller.h"

namespace velmora {

using platform::Vector3;

void CameraController::Start() {
  gameManager = engine().findObjectOfType<RunHost>();
  levelController = engine().findObjectOfType<LevelController>();
  if (platform::SceneObject* a = avatar()) {
    avatarStart_ = a->transform().position();
    started_ = true;
    frameForScreen();
    offset = transitionPosition - avatarStart_;
  }
  player_ = engine().findObjectOfType<PlayerController>();
  if (const PlayerController* p = player_.get()) crashesSeen_ = p->crashCount();
}

platform::SceneObject* CameraController::avatar() const {
  const RunHost* gm = gameManager.get();
  return gm ? gm->Avatar() : nullptr;
}

void CameraController::LateUpdate() {
  applyComfort();
  // Last frame's shake comes off first: the follow works from where the camera really is.
  if (shakeApplied_ != Vector3{0, 0, 0}) {
    transform().setPosition(transform().position() - shakeApplied_);
    shakeApplied_ = {0, 0, 0};
  }
  if (const PlayerController* p = player_.get(); p && p->crashCount() != crashesSeen_) {
    crashesSeen_ = p->crashCount();
    Shake(comfort::ShakeStrength(kCrashShake));
  }
  frameForScreen();
  follow();
  applyShake(platform::Time::unscaledDeltaTime());
}

void CameraController::follow() {
  const RunHost* gm = gameManager.get();
  platform::SceneObject* a = avatar();
  // The run's first moment, before the first press, is framed as the flight will be.
  const auto* avatarController = a ? a->getComponent<PlayerController>() : nullptr;
  const bool hovering = avatarController && avatarController->isHovering;
  if (!gm || !a || !(gm->IsRunGoing() || hovering)) return;
  const float dt = platform::Time::deltaTime();
  if (dt <= 0) return;
  float k = std::pow(1.0f - smoothSpeed, dt * 30.0f);
  float smoothTime = std::max(1.0f - k, 0.0001f);
  // The avatar as drawn (between its last two physics steps): following where the physics has
  // it would move the camera unevenly against it whenever frames and steps drift apart.
  Vector3 target = platform::RenderWorld::of(engine()).drawnPosition(engine(), a->transform()) + offset;
  // A critically damped spring without a speed limit; it stops on the target, never past it.
  Vector3 next = platform::SmoothDamp(transform().position(), target, velocity, smoothTime,
                                      std::numeric_limits<float>::infinity(), dt);
  transform().setPosition(next);
}

void CameraController::frameForScreen() {
  if (!started_ || !(framing.visibleAhead > 0)) return;
  const unsigned revision = platform::Screen::revision();
  if (framed_ && revision == framedRevision_) return;
  framed_ = true;
  framedRevision_ = revision;
  const auto* camera = getComponent<platform::Camera>();
  const int w = platform::Screen::width(), h = platform::Screen::height();
  if (!camera || camera->orthographic || w <= 0 || h <= 0) return;
  // Framed for the angle the run turns to, so the turn ends on exactly this view.
  const float height = transitionPosition.y - avatarStart_.y;
  const auto u = framing.Offset(platform::Euler(transitionAngle), camera->fieldOfView,
                                static_cast<float>(w) / static_cast<float>(h), height);
  if (!u) return;
  transitionPosition = avatarStart_ + *u;
  offset = *u;
}

void CameraController::applyComfort() {
  const int revision = ComfortRevision();
  if (revision == comfortRevision_) return;
  comfortRevision_ = revision;
  // Reduced flashing keeps the glow of bright blocks and pickups low.
  if (auto* bloom = getComponent<platform::BloomEffect>()) bloom->intensity = comfort::BloomIntensity();
}

void CameraController::ResetCamera() {
  if (platform::SceneObject* a = avatar()) {
    transform().setPosition(a->transform().position() + offset);
    shakeApplied_ = {0, 0, 0};  // the position set is the true one
  }
}

void CameraController::Shake(float strength) {
  if (strength <= 0) return;
  shakeStrength_ = strength;
  shakeLeft_ = kShakeSeconds;
}

void CameraController::applyShake(float dt) {
  if (shakeLeft_ <= 0) return;
  shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
  if (shakeLeft_ <= 0) return;
  // Two unrelated wobbles, fading with the square of the time left: no random numbers, so a
  // run's draws stay those of its recording.
  const float t = kShakeSeconds - shakeLeft_;
  const float fade = shakeLeft_ / kShakeSeconds;
  const float k = shakeStrength_ * fade * fade;
  shakeApplied_ = {k * std::sin(t * 71.0f), k * 0.8f * std::sin(t * 53.0f + 1.3f), 0};
  transform().setPosition(transform().position() + shakeApplied_);
}

platform::Routine CameraController::RotateCamera() {
  const platform::Quaternion target = platform::Euler(transitionAngle);
  // The routine may outlive this camera (it belongs to whoever started it).
  platform::Ref<CameraController> self(this);
  while (self && platform::Angle(transform().rotation(), target) > 0.01f) {
    transform().setRotation(platform::Slerp(transform().rotation(), target, 1.0f * platform::Time::deltaTime()));
    co_await platform::NextFrame{};
  }
  if (self) transform().setRotation(target);
}

void CameraController::Configure(platform::Fields& f) {
  f.read("smoothSpeed", smoothSpeed);
  f.read("transitionPosition", transitionPosition);
  f.read("transitionAngle", transitionAngle);
  f.read("visibleAhead", framing.visibleAhead);
  f.read("avatarAcross", framing.avatarAcross);
  if (smoothSpeed <= 0 || smoothSpeed >= 1) f.fail("smoothSpeed", "must lie strictly between 0 and 1");
  if (framing.visibleAhead < 0) f.fail("visibleAhead", "must not be negative");
  if (!(framing.avatarAcross > 0 && framing.avatarAcross < 1)) f.fail("avatarAcross", "must lie strictly between 0 and 1");
}

}  // namespace velmora
