#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_helpers.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {
constexpr float kBoundsEpsilon = 0.001f;

// How far content dragged `overStretching` past its edge actually moves: less and less the
// further it goes, never more than one view size.
float rubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

template <class T>
T* resolvePath(SceneObject& self, const std::string& path, const char* what) {
  if (path.empty()) return nullptr;
  Transform* t = FindByPath(self.transform(), path);
  T* c = t ? t->gameObject()->getComponent<T>() : nullptr;
  if (!c) Log::warning("scroll view \"" + self.name() + "\": " + what + " \"" + path + "\" not found");
  return c;
}
}  // namespace

void ScrollRect::Configure(Fields& f) {
  f.read("horizontal", horizontal_);
  f.read("vertical", vertical_);
  f.readEnum("movementType", movement_,
             {{"Unrestricted", MovementType::Unrestricted},
              {"Elastic", MovementType::Elastic},
              {"Clamped", MovementType::Clamped}});
  const std::initializer_list<std::pair<std::string_view, ScrollbarVisibility>> visibility = {
      {"Permanent", ScrollbarVisibility::Permanent}, {"AutoHide", ScrollbarVisibility::AutoHide}};
  f.readEnum("horizontalScrollbarVisibility", hVisibility_, visibility);
  f.readEnum("verticalScrollbarVisibility", vVisibility_, visibility);
  f.read("elasticity", elasticity_);
  f.read("inertia", inertia_);
  f.read("decelerationRate", deceleration_);
  f.read("scrollSensitivity", sensitivity_);
  f.read("content", contentPath_);
  f.read("viewport", viewportPath_);
  f.read("horizontalScrollbar", hBarPath_);
  f.read("verticalScrollbar", vBarPath_);
}

void ScrollRect::Awake() {
  RectTransform::of(*gameObject());
  SceneObject& self = *gameObject();
  if (!content_) content_ = resolvePath<RectTransform>(self, contentPath_, "content");
  if (!viewport_) viewport_ = resolvePath<RectTransform>(self, viewportPath_, "viewport");
  if (!hBar_) hBar_ = resolvePath<Scrollbar>(self, hBarPath_, "horizontalScrollbar");
  if (!vBar_) vBar_ = resolvePath<Scrollbar>(self, vBarPath_, "verticalScrollbar");
}

void ScrollRect::OnEnable() {
  UISystem::of(engine()).add(*this);
  linkBar(hBar_.get(), 0);
  linkBar(vBar_.get(), 1);
  if (content_) prevPosition_ = content_->anchoredPosition();
}

void ScrollRect::OnDisable() {
  unlinkBars();
  dragging_ = false;
  velocity_ = {0, 0};
}

void ScrollRect::setContent(RectTransform* rect) {
  content_ = rect;
  velocity_ = {0, 0};
  if (!rect) return;
  prevPosition_ = rect->anchoredPosition();
  // The bars show the new content at once, not from the next frame.
  updateScrollbars(calculateOffset({0, 0}));
}

void ScrollRect::setViewport(RectTransform* rect) { viewport_ = rect; }

RectTransform& ScrollRect::viewRect() {
  if (RectTransform* v = viewport_.get()) return *v;
  return RectTransform::of(*gameObject());
}

void ScrollRect::setHorizontalScrollbarVisibility(ScrollbarVisibility v) {
  hVisibility_ = v;
  if (content_) updateScrollbars(calculateOffset({0, 0}));
}

void ScrollRect::setVerticalScrollbarVisibility(ScrollbarVisibility v) {
  vVisibility_ = v;
  if (content_) updateScrollbars(calculateOffset({0, 0}));
}

bool ScrollRect::scrolls(int axis) {
  if (!content_) return false;
  // Content smaller than the view counts as view-sized (contentBounds), so only an excess is
  // something to scroll; a fraction of a unit is rounding, not a row.
  return contentBounds().size()[axis] - viewBounds().size()[axis] > 0.5f;
}

Scrollbar* ScrollRect::horizontalScrollbar() const { return hBar_.get(); }
Scrollbar* ScrollRect::verticalScrollbar() const { return vBar_.get(); }

void ScrollRect::setHorizontalScrollbar(Scrollbar* bar) {
  if (Scrollbar* old = hBar_.get()) old->onValueChanged.removeListener(hBarListener_);
  hBar_ = bar;
  hBarListener_ = 0;
  if (isActiveAndEnabled()) linkBar(bar, 0);
  if (content_) updateScrollbars(calculateOffset({0, 0}));
}

void ScrollRect::setVerticalScrollbar(Scrollbar* bar) {
  if (Scrollbar* old = vBar_.get()) old->onValueChanged.removeListener(vBarListener_);
  vBar_ = bar;
  vBarListener_ = 0;
  if (isActiveAndEnabled()) linkBar(bar, 1);
  if (content_) updateScrollbars(calculateOffset({0, 0}));
}

void ScrollRect::linkBar(Scrollbar* bar, int axis) {
  int& id = axis == 0 ? hBarListener_ : vBarListener_;
  if (!bar || id != 0) return;
  Ref<ScrollRect> self(this);
  Ref<Scrollbar> barRef(bar);
  id = bar->onValueChanged.addListener([self, barRef, axis](float value) {
    ScrollRect* s = self.get();
    Scrollbar* b = barRef.get();
    if (!s || !b || s->updatingBars_) return;
    bool top = b->direction() == SliderDirection::TopToBottom || b->direction() == SliderDirection::RightToLeft;
    s->setNormalized(axis, top ? 1 - value : value);
  });
}

void ScrollRect::unlinkBars() {
  if (Scrollbar* b = hBar_.get()) b->onValueChanged.removeListener(hBarListener_);
  if (Scrollbar* b = vBar_.get()) b->onValueChanged.removeListener(vBarListener_);
  hBarListener_ = vBarListener_ = 0;
}

Rect ScrollRect::viewBounds() { return viewRect().rect(); }

Rect ScrollRect::contentBounds() {
  RectTransform* c = content_.get();
  if (!c) return {};
  RectTransform& view = viewRect();
  Vector3 corners[4];
  c->getWorldCorners(corners);
  Vector2 min = view.worldToLocal(Vector2(corners[0])), max = min;
  for (const Vector3& corner : corners) {
    Vector2 p = view.worldToLocal(Vector2(corner));
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  // Content smaller than the view counts as view-sized, placed by its pivot, so a short list
  // rests at its pivot's side instead of sliding about.
  Rect v = view.rect();
  Vector2 size = max - min, center = (min + max) * 0.5f, pivot = c->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    float excess = v.size()[axis] - size[axis];
    if (excess > 0) {
      center[axis] -= excess * (pivot[axis] - 0.5f);
      size[axis] = v.size()[axis];
    }
  }
  return Rect::fromMinMax(center - size * 0.5f, center + size * 0.5f);
}

Vector2 ScrollRect::calculateOffset(Vector2 delta) {
  Vector2 offset{0, 0};
  if (movement_ == MovementType::Unrestricted || !content_) return offset;
  Rect view = viewBounds(), content = contentBounds();
  Vector2 min = content.min(), max = content.max();
  if (horizontal_) {
    min.x += delta.x;
    max.x += delta.x;
    float maxOffset = view.max().x - max.x, minOffset = view.min().x - min.x;
    if (minOffset < -kBoundsEpsilon) offset.x = minOffset;
    else if (maxOffset > kBoundsEpsilon) offset.x = maxOffset;
  }
  if (vertical_) {
    min.y += delta.y;
    max.y += delta.y;
    float maxOffset = view.max().y - max.y, minOffset = view.min().y - min.y;
    if (maxOffset > kBoundsEpsilon) offset.y = maxOffset;
    else if (minOffset < -kBoundsEpsilon) offset.y = minOffset;
  }
  return offset;
}

void ScrollRect::setContentPosition(Vector2 p) {
  RectTransform* c = content_.get();
  if (!c) return;
  Vector2 now = c->anchoredPosition();
  if (!horizontal_) p.x = now.x;
  if (!vertical_) p.y = now.y;
  if (p != now) c->setAnchoredPosition(p);
}

Vector2 ScrollRect::localPointer(Vector2 screen) { return viewRect().worldToLocal(screen); }

void ScrollRect::beginDrag(Vector2 screen) {
  if (!content_ || !isActiveAndEnabled()) return;
  pointerStart_ = localPointer(screen);
  contentStart_ = content_->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::drag(Vector2 screen) {
  RectTransform* c = content_.get();
  if (!dragging_ || !c) return;
  Vector2 position = contentStart_ + (localPointer(screen) - pointerStart_);
  Vector2 offset = calculateOffset(position - c->anchoredPosition());
  position += offset;
  if (movement_ == MovementType::Elastic) {
    Rect view = viewBounds();
    if (offset.x != 0) position.x -= rubberDelta(offset.x, view.width);
    if (offset.y != 0) position.y -= rubberDelta(offset.y, view.height);
  }
  setContentPosition(position);
}

void ScrollRect::endDrag() { dragging_ = false; }

void ScrollRect::scroll(Vector2 notches) {
  RectTransform* c = content_.get();
  if (!c || dragging_ || !isActiveAndEnabled()) return;
  Vector2 n = notches;
  if (vertical_ && !horizontal_) {
    if (std::fabs(n.x) > std::fabs(n.y)) n.y = -n.x;
    n.x = 0;
  } else if (horizontal_ && !vertical_) {
    if (std::fabs(n.y) > std::fabs(n.x)) n.x = -n.y;
    n.y = 0;
  }
  // Turning the wheel away (up) shows what is above: the content moves down.
  Vector2 position = c->anchoredPosition() - n * sensitivity_;
  if (movement_ != MovementType::Unrestricted) position += calculateOffset(position - c->anchoredPosition());
  velocity_ = {0, 0};
  setContentPosition(position);
}

void ScrollRect::reveal(const Rect& world) {
  RectTransform* c = content_.get();
  if (!c || dragging_ || !isActiveAndEnabled()) return;
  const Rect view = viewRect().worldRect();
  const Vector2 scale = c->transform().lossyScale();
  Vector2 shift{0, 0};  // world pixels the element must move by
  const float lo[2] = {world.x, world.y}, hi[2] = {world.x + world.width, world.y + world.height};
  const float vlo[2] = {view.x, view.y}, vhi[2] = {view.x + view.width, view.y + view.height};
  for (int axis = 0; axis < 2; ++axis) {
    if (hi[axis] - lo[axis] > vhi[axis] - vlo[axis]) shift[axis] = vhi[axis] - hi[axis];  // too big: show its top / right
    else if (lo[axis] < vlo[axis]) shift[axis] = vlo[axis] - lo[axis];
    else if (hi[axis] > vhi[axis]) shift[axis] = vhi[axis] - hi[axis];
  }
  if (shift == Vector2(0, 0) || scale.x == 0 || scale.y == 0) return;
  Vector2 position = c->anchoredPosition() + Vector2(shift.x / scale.x, shift.y / scale.y);
  if (movement_ != MovementType::Unrestricted) position += calculateOffset(position - c->anchoredPosition());
  velocity_ = {0, 0};
  setContentPosition(position);
}

void ScrollRect::tick(float dt) {
  RectTransform* c = content_.get();
  if (!c) return;
  Vector2 offset = calculateOffset({0, 0});
  if (dt > 0 && !dragging_ && (offset != Vector2(0, 0) || velocity_ != Vector2(0, 0))) {
    Vector2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (!(axis == 0 ? horizontal_ : vertical_)) {
        velocity_[axis] = 0;
        continue;
      }
      if (movement_ == MovementType::Elastic && offset[axis] != 0) {
        float speed = velocity_[axis];
        position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity_, 1e9f, dt);
        if (std::fabs(speed) < 1) speed = 0;
        velocity_[axis] = speed;
      } else if (inertia_) {
        velocity_[axis] *= std::pow(deceleration_, dt);
        if (std::fabs(velocity_[axis]) < 1) velocity_[axis] = 0;
        position[axis] += velocity_[axis] * dt;
      } else {
        velocity_[axis] = 0;
      }
    }
    if (movement_ == MovementType::Clamped) {
      Vector2 clampOffset = calculateOffset(position - c->anchoredPosition());
      position += clampOffset;
      for (int axis = 0; axis < 2; ++axis)
        if (clampOffset[axis] != 0) velocity_[axis] = 0;
    }
    setContentPosition(position);
  }
  if (dragging_ && inertia_ && dt > 0) {
    Vector2 fresh = (c->anchoredPosition() - prevPosition_) / dt;
    velocity_ = velocity_ + (fresh - velocity_) * std::min(1.0f, dt * 10);
  }
  Rect view = viewBounds(), content = contentBounds();
  Vector2 now = c->anchoredPosition();
  if (view != prevView_ || content != prevContent_ || now != prevPosition_) {
    updateScrollbars(offset);
    prevView_ = view;
    prevContent_ = content;
    prevPosition_ = now;
    onValueChanged.invoke(normalizedPosition());
  }
}

void ScrollRect::updateScrollbars(Vector2 offset) {
  Rect view = viewBounds(), content = contentBounds();
  updatingBars_ = true;
  for (int axis = 0; axis < 2; ++axis) {
    Scrollbar* bar = axis == 0 ? hBar_.get() : vBar_.get();
    if (!bar) continue;
    float size = content.size()[axis] > 0
                     ? Clamp01((view.size()[axis] - std::fabs(offset[axis])) / content.size()[axis])
                     : 1;
    bar->setSize(size);
    bool top = bar->direction() == SliderDirection::TopToBottom || bar->direction() == SliderDirection::RightToLeft;
    float p = normalized(axis);
    bar->setValueWithoutNotify(top ? 1 - p : p);
    if ((axis == 0 ? hVisibility_ : vVisibility_) == ScrollbarVisibility::AutoHide) {
      const bool show = scrolls(axis);
      if (bar->gameObject()->activeSelf() != show) bar->gameObject()->setActive(show);
    }
  }
  updatingBars_ = false;
}

float ScrollRect::normalized(int axis) {
  Rect view = viewBounds(), content = contentBounds();
  float cs = content.size()[axis], vs = view.size()[axis];
  if (cs <= vs || Approximately(cs, vs)) return view.min()[axis] > content.min()[axis] ? 1.0f : 0.0f;
  return (view.min()[axis] - content.min()[axis]) / (cs - vs);
}

void ScrollRect::setNormalized(int axis, float value) {
  RectTransform* c = content_.get();
  if (!c) return;
  Rect view = viewBounds(), content = contentBounds();
  float hidden = content.size()[axis] - view.size()[axis];
  float contentMin = view.min()[axis] - value * hidden;
  Vector2 ap = c->anchoredPosition();
  float target = ap[axis] + contentMin - content.min()[axis];
  if (std::fabs(target - ap[axis]) > 0.01f) {
    ap[axis] = target;
    c->setAnchoredPosition(ap);
    velocity_[axis] = 0;
  }
}

Vector2 ScrollRect::normalizedPosition() { return {normalized(0), normalized(1)}; }
void ScrollRect::setNormalizedPosition(Vector2 p) {
  setNormalized(0, p.x);
  setNormalized(1, p.y);
}
float ScrollRect::horizontalNormalizedPosition() { return normalized(0); }
void ScrollRect::setHorizontalNormalizedPosition(float p) { setNormalized(0, p); }
float ScrollRect::verticalNormalizedPosition() { return normalized(1); }
void ScrollRect::setVerticalNormalizedPosition(float p) { setNormalized(1, p); }

}  // namespace platform
