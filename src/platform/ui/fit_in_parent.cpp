#include "platform/ui/fit_in_parent.h"

#include <algorithm>
#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/fnv1a.h"
#include "platform/core/transform.h"

namespace platform {

namespace {
// anchoredPosition is read back through the transform, so it may differ in the last bits.
bool Near(Vector2 a, Vector2 b) { return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f; }
}  // namespace

void FitInParent::Configure(Fields& f) {
  f.read("margin", margin_);
  margin_ = std::max(0.0f, margin_);
}

void FitInParent::Awake() { RectTransform::of(*gameObject()); }

void FitInParent::captureDesign() {
  RectTransform& rt = RectTransform::of(*gameObject());
  const Vector2 size = rt.sizeDelta(), position = rt.anchoredPosition();
  if (captured_ && Near(size, appliedSize_) && Near(position, appliedPosition_)) return;
  designSize_ = size;
  designPosition_ = position;
  captured_ = true;
}

void FitInParent::layoutAxis(int axis) {
  RectTransform& rt = RectTransform::of(*gameObject());
  if (axis == 0) captureDesign();
  RectTransform* parent = RectTransform::find(transform().parent());
  Vector2 size = rt.sizeDelta(), position = rt.anchoredPosition();
  shrunk_[axis] = false;
  if (parent && rt.anchorMin()[axis] == rt.anchorMax()[axis]) {
    const float span = parent->rect().size()[axis];
    const float room = std::max(0.0f, span - 2 * margin_);
    const float want = designSize_[axis];
    const float s = std::min(want, room);
    shrunk_[axis] = s < want;
    size[axis] = s;
    position[axis] = designPosition_[axis];
    // Only a shrunk rectangle is moved: one that fits may stand outside on purpose (a popup
    // sliding in from an edge).
    if (shrunk_[axis]) {
      // The low edge from the parent's low edge, as designed; then moved back inside.
      const float anchor = rt.anchorMin()[axis] * span, pivot = rt.pivot()[axis];
      const float low = anchor + designPosition_[axis] - pivot * s;
      const float lowest = margin_, highest = span - margin_ - s;
      const float placed = highest < lowest ? (span - s) * 0.5f : std::clamp(low, lowest, highest);
      position[axis] = placed - anchor + pivot * s;
    }
  } else {
    size[axis] = designSize_[axis];
    position[axis] = designPosition_[axis];
  }
  rt.setSizeDelta(size);
  rt.setAnchoredPosition(position);
  if (axis == 1) {
    appliedSize_ = rt.sizeDelta();
    appliedPosition_ = rt.anchoredPosition();
    laidParentSize_ = parent ? parent->rect().size() : Vector2{0, 0};
    laidMargin_ = margin_;
  }
}

// Moved, not resized, with room as before and nothing shrunk: the rectangle keeps its size,
// so what it holds stays laid out as it is; only the design follows the new position.
bool FitInParent::layoutAlone() {
  if (!captured_ || shrunk_[0] || shrunk_[1]) return false;
  const RectTransform& rt = RectTransform::of(*gameObject());
  const RectTransform* parent = RectTransform::find(transform().parent());
  const Vector2 parentSize = parent ? parent->rect().size() : Vector2{0, 0};
  if (parentSize != laidParentSize_ || margin_ != laidMargin_ || rt.sizeDelta() != appliedSize_) return false;
  layoutAxis(0);
  layoutAxis(1);
  return true;
}

uint64_t FitInParent::signature() {
  RectTransform& rt = RectTransform::of(*gameObject());
  const RectTransform* parent = RectTransform::find(transform().parent());
  const Vector2 parentSize = parent ? parent->rect().size() : Vector2{0, 0};
  const float inputs[] = {parentSize.x, parentSize.y, rt.sizeDelta().x, rt.sizeDelta().y,
                          rt.anchoredPosition().x, rt.anchoredPosition().y, margin_};
  Fnv1a h;
  h.bytes(inputs, sizeof inputs);
  return h.value;
}

}  // namespace platform
