// The speed ramp of a run and the ambience particles' speed-up at its start.
#include "platform/render/particle_system.h"
#include "world/level_controller.h"

namespace velmora {

platform::Routine LevelController::LevelSpeedModification(float start, float end, float duration) {
  float elapsed = 0;
  for (;;) {
    if (elapsed >= duration) {
      levelSpeed = end;
      co_return;
    }
    const RunHost* gm = gameManager.get();
    if (gm && gm->IsRunGoing()) {
      levelSpeed = start + (end - start) * platform::Clamp01(elapsed / duration);
      elapsed += platform::Time::deltaTime();
    }
    co_await platform::NextFrame{};
  }
}

void LevelController::ChangeAmbienceSpeed() {
  platform::ParticleSystem* effect = ambienceEffect.get();
  if (!effect) return;
  effect->startSpeed = 6.0f;
  effect->startLifetime = 25.0f;
  for (auto& particle : effect->particles()) particle.velocity *= 2.0f;
}

}  // namespace velmora
