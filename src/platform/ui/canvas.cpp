/*
 * Works out how many screen pixels one layout unit takes on a root canvas, sizes and centres the
 * layer to match, and combines canvas group settings up a branch. The setters here store a value
 * and call changed(), which marks the canvas dirty and runs refresh() if its object is active.
 * refresh() derives the scale, the layout size and the scroll range in that order, since each
 * feeds the next, then place() moves the layer. scrollBy() later changes only the offset within
 * that range.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace platform {

// --- Canvas -------------------------------------------------------------------------------

float Canvas::scaleFor(Vector2 screen, Vector2 reference, ScreenMatchMode mode, float match) {
  // A size of zero or less would break the divisions or the logarithms below, so the scale falls
  // back to 1.
  if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  float wx = screen.x / reference.x, wy = screen.y / reference.y;
  switch (mode) {
    case ScreenMatchMode::Expand: return std::min(wx, wy);
    case ScreenMatchMode::Shrink: return std::max(wx, wy);
    case ScreenMatchMode::MatchWidthOrHeight: break;
  }
  // Blending in log space keeps the result fair: halving the width weighs like doubling it.
  float t = Clamp01(match);
  // With ratios 2 and 0.5 and match 0.5 the exponents 1 and -1 cancel and the result is 1; a plain
  // average would give 1.25.
  return std::exp2(std::log2(wx) * (1 - t) + std::log2(wy) * t);
}

void Canvas::Configure(Fields& f) {
  f.read("sortingOrder", sortingOrder_);
  f.readEnum("scaleMode", scaleMode_,
             {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
              {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
  f.readEnum("screenMatchMode", matchMode_,
             {{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
              {"Expand", ScreenMatchMode::Expand},
              {"Shrink", ScreenMatchMode::Shrink}});
  f.read("referenceResolution", reference_);
  f.read("matchWidthOrHeight", match_);
  // Read straight into the field, so the clamp in the setter has to be repeated here.
  match_ = Clamp01(match_);
  f.read("scaleFactor", scaleFactor_);
}

void Canvas::Awake() { RectTransform::of(*gameObject()); }

void Canvas::OnEnable() {
  UISystem::of(engine()).add(*this);
  // Without this, refresh() would return early when screen and interface scale are as last
  // applied, even if the parent changed meanwhile.
  dirty_ = true;
  refresh();
}

void Canvas::changed() {
  dirty_ = true;
  // While the object is inactive dirty_ stays set, so the change is applied by a later refresh.
  if (gameObject() && gameObject()->activeInHierarchy()) refresh();
}

void Canvas::setScaleMode(CanvasScaleMode mode) {
  scaleMode_ = mode;
  changed();
}
void Canvas::setScreenMatchMode(ScreenMatchMode mode) {
  matchMode_ = mode;
  changed();
}
void Canvas::setReferenceResolution(Vector2 resolution) {
  reference_ = resolution;
  changed();
}
void Canvas::setMatchWidthOrHeight(float match) {
  match_ = Clamp01(match);
  changed();
}
void Canvas::setScaleFactor(float factor) {
  scaleFactor_ = factor;
  changed();
}
void Canvas::setMinimumLayoutSize(Vector2 units) {
  minimumSize_ = {std::max(0.0f, units.x), std::max(0.0f, units.y)};
  changed();
}
void Canvas::setLeastScale(float pixelsPerUnit) {
  const float least = pixelsPerUnit > 0 ? pixelsPerUnit : 0;
  if (least == leastScale_) return;
  leastScale_ = least;
  changed();
}

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject()->getComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  // Each canvas found higher up replaces the last, so the outermost one wins; with none above, it
  // is this canvas.
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->getComponent<Canvas>()) root = c;
  return root;
}

Vector2 Canvas::size() const {
  if (auto* rt = getComponent<RectTransform>()) return rt->size();
  return {0, 0};
}

void Canvas::refresh() {
  // A nested canvas leaves before dirty_ is cleared, so its pending changes are applied once it
  // becomes a root.
  if (!gameObject() || !isRootCanvas()) return;
  UISystem& ui = UISystem::of(engine());
  Vector2 screen = ui.screenSize();
  const float user = ui.interfaceScale();
  if (!dirty_ && screen == appliedScreen_ && user == appliedUserScale_) return;
  dirty_ = false;
  appliedScreen_ = screen;
  appliedUserScale_ = user;
  float s = scaleMode_ == CanvasScaleMode::ConstantPixelSize ? scaleFactor_
                                                             : scaleFor(screen, reference_, matchMode_, match_);
  // Written as a negation so that NaN is replaced as well as zero and negative factors.
  if (!(s > 0)) s = 1;
  const bool minimum = minimumSize_.x > 0 && minimumSize_.y > 0;
  if (user > 1 && minimum && !scrolls_) {
    const float fit = std::min(screen.x / minimumSize_.x, screen.y / minimumSize_.y);
    // For s = 1, user = 1.5 and fit = 1.2 this gives 1.2; with fit = 0.9 the inner max keeps the
    // designed 1.
    s = std::min(s * user, std::max(s, fit));
  } else if (user < 1) {
    // For s = 1, user = 0.5 and a least scale of 0.7 this gives 0.7; a least scale of 1.2 is cut
    // to 1 by the inner min.
    s = std::max(s * user, std::min(s, leastScale_));
  } else {
    s *= user;
  }
  scale_ = s;
  Vector2 units = screen / s;
  // At scale 2 a 1080 × 1920 screen holds 540 × 960 units; a minimum of 900 × 1600 replaces that,
  // which leaves a range of 720 × 1280 pixels.
  if (user > 1 && minimum && scrolls_) units = glm::max(units, minimumSize_);
  RectTransform& rt = RectTransform::of(*gameObject());
  // place() puts the pivot at the screen centre, so the pivot must be the middle of the rectangle.
  rt.setPivot({0.5f, 0.5f});
  rt.setSizeDelta(units);
  Transform& t = transform();
  Vector3 parentScale = t.parent() ? t.parent()->lossyScale() : Vector3(1);
  auto divide = [](float a, float b) { return b == 0 ? a : a / b; };
  // Dividing out the parent's scale makes the world scale s, so one world unit stays one pixel; a
  // zero parent scale is skipped.
  t.setLocalScale({divide(s, parentScale.x), divide(s, parentScale.y), divide(1, parentScale.z)});
  const Vector2 range = glm::max(units * s - screen, Vector2{0, 0});
  // A new range opens the layer at its top.
  if (range != range_) offset_ = {0, -range.y * 0.5f};
  range_ = range;
  place(screen);
}

void Canvas::place(Vector2 screen) {
  transform().setPosition({screen.x * 0.5f + offset_.x, screen.y * 0.5f + offset_.y, 0});
}

void Canvas::setScrollsWhenLarger(bool scrolls) {
  if (scrolls == scrolls_) return;
  scrolls_ = scrolls;
  changed();
}

void Canvas::scrollBy(Vector2 pixels) {
  if (range_ == Vector2{0, 0} || !gameObject() || !isRootCanvas()) return;
  const Vector2 half = range_ * 0.5f;
  const Vector2 offset = glm::clamp(offset_ + pixels, -half, half);
  if (offset == offset_) return;
  offset_ = offset;
  place(UISystem::of(engine()).screenSize());
}

// --- CanvasGroup --------------------------------------------------------------------------

void CanvasGroup::Configure(Fields& f) {
  f.read("alpha", alpha_);
  alpha_ = Clamp01(alpha_);
  f.read("interactable", interactable_);
  f.read("blocksRaycasts", blocksRaycasts_);
  f.read("ignoreParentGroups", ignoreParentGroups_);
}

namespace {
// Visits the enabled groups from the object up, until one that ignores its parents.
template <class F>
void forGroups(const SceneObject& object, F&& visit) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    auto* g = t->gameObject()->getComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    // A group that ignores its parents is still visited itself; a disabled one is skipped above,
    // so its flag does not end the walk.
    if (!visit(*g) || g->ignoreParentGroups()) return;
  }
}
}  // namespace

float CanvasGroup::alphaAt(const SceneObject& object) {
  float a = 1;
  forGroups(object, [&](const CanvasGroup& g) {
    a *= g.alpha();
    return true;
  });
  return a;
}

bool CanvasGroup::interactableAt(const SceneObject& object) {
  bool ok = true;
  // The assignment is also the return value: the first false ends the walk and is the answer, and
  // with no groups ok stays true.
  forGroups(object, [&](const CanvasGroup& g) { return ok = g.interactable(); });
  return ok;
}

bool CanvasGroup::blocksRaycastsAt(const SceneObject& object) {
  bool ok = true;
  forGroups(object, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts(); });
  return ok;
}

}  // namespace platform
