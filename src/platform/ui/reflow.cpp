#include "platform/ui/reflow.h"

#include <bit>
#include <cstdint>

namespace platform {

void Reflow::setArrange(Arrange arrange) {
  arrange_ = std::move(arrange);
  arranged_ = {-1, -1};
  changed();
}

// Once both axes of the rectangle are known, in the vertical pass.
void Reflow::layoutAxis(int axis) {
  if (axis != 1 || arranging_ || !arrange_) return;
  RectTransform& rt = RectTransform::of(*gameObject());
  const Vector2 size = rt.rect().size();
  if (size == arranged_) return;
  arranged_ = size;
  arranging_ = true;
  arrange_(size);
  // What the arrangement changed is laid out now rather than a frame late.
  LayoutRebuilder::forceRebuildLayoutImmediate(rt);
  arranging_ = false;
}

uint64_t Reflow::signature() {
  const Vector2 size = RectTransform::of(*gameObject()).rect().size();
  return (static_cast<uint64_t>(std::bit_cast<uint32_t>(size.x)) << 32) | std::bit_cast<uint32_t>(size.y);
}

}  // namespace platform
