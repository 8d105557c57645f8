#pragma once
// Where the bodies that the fixed steps move stood before and after the last step, so that a
// frame can be drawn between the two: the physics records each step, the render world reads.
// A record holds only while it is of the last step taken and its object is still where that
// step left it; a body that stopped being stepped (kinematic, disabled, destroyed) or was
// moved by code since is drawn where it is.

#include <optional>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace platform {

class Engine;
class Transform;

class StepMotion final : public EngineSystem {
 public:
  // The record of this engine, created on first use.
  static StepMotion& of(Engine& engine);
  // Only if one was made (the renderer asks every frame; a scene without bodies makes none).
  static const StepMotion* find(const Engine& engine);

  // Inside a fixed step: the step moved `t` from `from` to `to` (world positions).
  void record(const Engine& engine, const Transform& t, const Vector3& from, const Vector3& to);

  // Where `t` stands at the given fraction (0 to 1) of the way from the last step's start to
  // its end, when the last step moved it and nothing moved it since; otherwise nothing.
  std::optional<Vector3> between(const Engine& engine, const Transform& t, float fraction) const;

  void sceneUnloaded(Engine&) override { steps_.clear(); }

 private:
  struct Step {
    Handle transform;
    double stepTime = 0;  // the fixed time of the step that recorded it
    Vector3 from{0, 0, 0};
    Vector3 to{0, 0, 0};
  };
  std::vector<Step> steps_;  // a few bodies: a linear search is the fastest
};

}  // namespace platform
