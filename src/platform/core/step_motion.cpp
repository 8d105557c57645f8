#include "platform/core/step_motion.h"

#include <algorithm>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/transform.h"

namespace platform {

StepMotion& StepMotion::of(Engine& engine) {
  if (StepMotion* motion = engine.system<StepMotion>()) return *motion;
  return *engine.addSystem(std::make_unique<StepMotion>());
}

const StepMotion* StepMotion::find(const Engine& engine) { return engine.system<StepMotion>(); }

void StepMotion::record(const Engine& engine, const Transform& t, const Vector3& from, const Vector3& to) {
  const double now = engine.time().fixedTime;
  Step* free = nullptr;
  for (Step& s : steps_) {
    if (s.transform == t.handle()) {
      s = {t.handle(), now, from, to};
      return;
    }
    // A record of an earlier step, or of a transform gone, is no use to anyone any more.
    if (!free && (s.stepTime != now || !ObjectRegistry::find(s.transform))) free = &s;
  }
  if (free) *free = {t.handle(), now, from, to};
  else steps_.push_back({t.handle(), now, from, to});
}

std::optional<Vector3> StepMotion::between(const Engine& engine, const Transform& t, float fraction) const {
  const double last = engine.time().fixedTime;
  for (const Step& s : steps_) {
    if (s.transform != t.handle()) continue;
    if (s.stepTime != last || t.position() != s.to) return std::nullopt;
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    return s.from + (s.to - s.from) * f;
  }
  return std::nullopt;
}

}  // namespace platform
