// Where the corridor is open around the avatar: the run's first moment hovers there.
#include <algorithm>
#include <limits>

#include "platform/physics/collider.h"
#include "world/level_controller.h"

namespace velmora {

namespace {

// The lowest top below y and the highest bottom above it of the solid volumes in the object's
// subtree that overlap [x0, x1].
void Narrow(const platform::SceneObject& object, float x0, float x1, float y, float& below, float& above) {
  for (const platform::Transform* part : object.transform().children()) {
    Narrow(*part->gameObject(), x0, x1, y, below, above);
    const auto* box = part->gameObject()->getComponent<platform::BoxCollider>();
    if (!box || box->isTrigger() || !box->enabled() || !part->gameObject()->activeInHierarchy()) continue;
    const platform::Vector3 a = part->transformPoint(box->center() - box->size() * 0.5f);
    const platform::Vector3 b = part->transformPoint(box->center() + box->size() * 0.5f);
    if (std::max(a.x, b.x) < x0 || std::min(a.x, b.x) > x1) continue;
    const float bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
    if (top <= y) below = std::max(below, top);
    else if (bottom >= y) above = std::min(above, bottom);
  }
}

}  // namespace

float LevelController::OpeningMiddle(float x0, float x1, float y) const {
  float below = -std::numeric_limits<float>::infinity();
  float above = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < holderBlocks.size(); ++i)
    if (const platform::SceneObject* block = holderBlocks[i].get()) Narrow(*block, x0, x1, y, below, above);
  if (below == -std::numeric_limits<float>::infinity() || above == std::numeric_limits<float>::infinity()) return y;
  return (below + above) * 0.5f;
}

}  // namespace velmora
