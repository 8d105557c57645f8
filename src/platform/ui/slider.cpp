#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_helpers.h"

namespace platform {

namespace {
const std::initializer_list<std::pair<std::string_view, SliderDirection>> kDirections = {
    {"LeftToRight", SliderDirection::LeftToRight},
    {"RightToLeft", SliderDirection::RightToLeft},
    {"BottomToTop", SliderDirection::BottomToTop},
    {"TopToBottom", SliderDirection::TopToBottom}};

int axisOf(SliderDirection d) {
  return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1;
}
bool reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }

RectTransform* resolve(SceneObject& self, const std::string& path, const char* what) {
  if (path.empty()) return nullptr;
  Transform* t = FindByPath(self.transform(), path);
  RectTransform* rt = RectTransform::find(t);
  if (!rt) Log::warning("\"" + self.name() + "\": " + what + " \"" + path + "\" is not a child rectangle");
  return rt;
}

// Spans [from, to] of the parent along one axis, keeping the other axis.
void spanAlong(RectTransform& rect, int axis, float from, float to) {
  Vector2 min = rect.anchorMin(), max = rect.anchorMax();
  min[axis] = from;
  max[axis] = to;
  rect.setAnchors(min, max);
}
}  // namespace

// --- Slider -------------------------------------------------------------------------------

void Slider::Configure(Fields& f) {
  Selectable::Configure(f);
  f.read("minValue", min_);
  f.read("maxValue", max_);
  f.read("wholeNumbers", wholeNumbers_);
  f.read("value", value_);
  f.readEnum("direction", direction_, kDirections);
  f.read("fillRect", fillPath_);
  f.read("handleRect", handlePath_);
}

void Slider::Awake() {
  Selectable::Awake();
  if (!fill_) fill_ = resolve(*gameObject(), fillPath_, "fillRect");
  if (!handle_) handle_ = resolve(*gameObject(), handlePath_, "handleRect");
  value_ = clampValue(value_);
  updateVisuals();
}

float Slider::clampValue(float v) const {
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  return wholeNumbers_ ? std::round(v) : v;
}

void Slider::set(float v, bool notify) {
  v = clampValue(v);
  bool changedValue = v != value_;
  value_ = v;
  updateVisuals();
  if (changedValue && notify) onValueChanged.invoke(value_);
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

void Slider::setMinValue(float v) {
  min_ = v;
  set(value_, true);
}
void Slider::setMaxValue(float v) {
  max_ = v;
  set(value_, true);
}
void Slider::setWholeNumbers(bool v) {
  wholeNumbers_ = v;
  set(value_, true);
}
void Slider::setDirection(SliderDirection d) {
  direction_ = d;
  updateVisuals();
}

float Slider::normalizedValue() const { return min_ == max_ ? 0 : InverseLerp(min_, max_, value_); }
void Slider::setNormalizedValue(float v) { setValue(LerpUnclamped(min_, max_, Clamp01(v))); }

void Slider::pointerPressedAt(Vector2 screen) { pointerHeldAt(screen); }

void Slider::pointerHeldAt(Vector2 screen) {
  auto* rect = getComponent<RectTransform>();
  if (!rect) return;
  const Rect r = rect->worldRect();
  const int axis = axisOf(direction_);
  const float from = axis == 0 ? r.x : r.y;
  const float length = axis == 0 ? r.width : r.height;
  if (!(length > 0)) return;
  float t = Clamp01(((axis == 0 ? screen.x : screen.y) - from) / length);
  if (reversed(direction_)) t = 1 - t;
  setNormalizedValue(t);
}

RectTransform* Slider::fillRect() const { return fill_.get(); }
void Slider::setFillRect(RectTransform* rect) {
  fill_ = rect;
  updateVisuals();
}
RectTransform* Slider::handleRect() const { return handle_.get(); }
void Slider::setHandleRect(RectTransform* rect) {
  handle_ = rect;
  updateVisuals();
}

void Slider::updateVisuals() {
  int axis = axisOf(direction_);
  bool rev = reversed(direction_);
  float nv = normalizedValue();
  if (RectTransform* fill = fill_.get()) {
    auto* image = fill->getComponent<Image>();
    if (image && image->type() == ImageType::Filled) {
      image->setFillAmount(nv);
      spanAlong(*fill, axis, 0, 1);
    } else if (rev) {
      spanAlong(*fill, axis, 1 - nv, 1);
    } else {
      spanAlong(*fill, axis, 0, nv);
    }
  }
  if (RectTransform* handle = handle_.get()) {
    float at = rev ? 1 - nv : nv;
    spanAlong(*handle, axis, at, at);
  }
}

// --- Scrollbar ----------------------------------------------------------------------------

void Scrollbar::Configure(Fields& f) {
  Selectable::Configure(f);
  f.readEnum("direction", direction_, kDirections);
  f.read("value", value_);
  f.read("size", size_);
  f.read("numberOfSteps", steps_);
  f.read("handleRect", handlePath_);
}

void Scrollbar::Awake() {
  Selectable::Awake();
  if (!handle_) handle_ = resolve(*gameObject(), handlePath_, "handleRect");
  value_ = Clamp01(value_);
  size_ = Clamp01(size_);
  updateVisuals();
}

void Scrollbar::set(float v, bool notify) {
  v = Clamp01(v);
  if (steps_ > 1) v = std::round(v * static_cast<float>(steps_ - 1)) / static_cast<float>(steps_ - 1);
  value_ = v;
  updateVisuals();
  // Told even when the value is the same: the bar may lag a content that was just swapped or
  // rebuilt, and setting it must still put the content there.
  if (notify) onValueChanged.invoke(value_);
}

void Scrollbar::setValue(float v) { set(v, true); }
void Scrollbar::setValueWithoutNotify(float v) { set(v, false); }

void Scrollbar::setSize(float s) {
  size_ = Clamp01(s);
  updateVisuals();
}
void Scrollbar::setNumberOfSteps(int steps) {
  steps_ = std::max(0, steps);
  set(value_, true);
}
void Scrollbar::setDirection(SliderDirection d) {
  direction_ = d;
  updateVisuals();
}

RectTransform* Scrollbar::handleRect() const { return handle_.get(); }
void Scrollbar::setHandleRect(RectTransform* rect) {
  handle_ = rect;
  updateVisuals();
}

void Scrollbar::pointerPressedAt(Vector2 screen) { pointerHeldAt(screen); }

void Scrollbar::pointerHeldAt(Vector2 screen) {
  auto* rect = getComponent<RectTransform>();
  if (!rect || !(size_ < 1)) return;
  const Rect r = rect->worldRect();
  const int axis = axisOf(direction_);
  const float from = axis == 0 ? r.x : r.y;
  const float length = axis == 0 ? r.width : r.height;
  if (!(length > 0)) return;
  float t = ((axis == 0 ? screen.x : screen.y) - from) / length;
  if (reversed(direction_)) t = 1 - t;
  setValue(Clamp01((t - size_ * 0.5f) / (1 - size_)));
}

void Scrollbar::updateVisuals() {
  RectTransform* handle = handle_.get();
  if (!handle) return;
  int axis = axisOf(direction_);
  float movement = value_ * (1 - size_);
  if (reversed(direction_)) spanAlong(*handle, axis, 1 - movement - size_, 1 - movement);
  else spanAlong(*handle, axis, movement, movement + size_);
}

}  // namespace platform
