#include "platform/ui/layout.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/fnv1a.h"
#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/ui/fit_in_parent.h"
#include "platform/ui/reflow.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {

const std::initializer_list<std::pair<std::string_view, TextAnchor>> kAnchors = {
    {"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},   {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},     {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight}};

// FNV-1a over the inputs of a layout.
struct Hash : Fnv1a {
  void mix(uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      const unsigned char byte = static_cast<unsigned char>(v >> (i * 8));
      bytes(&byte, 1);
    }
  }
  void mix(float f) { mix(static_cast<uint64_t>(std::bit_cast<uint32_t>(f))); }
  void mix(Vector2 v) {
    mix(v.x);
    mix(v.y);
  }
};

template <class T>
T* enabledOn(const SceneObject& o) {
  T* c = o.getComponent<T>();
  return c && c->enabled() ? c : nullptr;
}

bool ignoredByLayout(const SceneObject& o) {
  auto* e = enabledOn<LayoutElement>(o);
  return e && e->ignoreLayout();
}

}  // namespace

// --- LayoutElement ------------------------------------------------------------------------

void LayoutElement::Configure(Fields& f) {
  f.read("ignoreLayout", ignoreLayout_);
  f.read("minWidth", min_.x);
  f.read("minHeight", min_.y);
  f.read("preferredWidth", preferred_.x);
  f.read("preferredHeight", preferred_.y);
  f.read("flexibleWidth", flexible_.x);
  f.read("flexibleHeight", flexible_.y);
}

LayoutSizes LayoutSizesOf(RectTransform& rect, int axis) {
  LayoutSizes s;
  SceneObject& o = *rect.gameObject();
  if (auto* group = enabledOn<LayoutGroup>(o)) {
    s = group->sizesAlong(axis);
  } else if (auto* text = enabledOn<Text>(o)) {
    s.preferred = axis == 0 ? text->preferredWidth() : text->preferredHeight();
  }
  if (auto* e = enabledOn<LayoutElement>(o)) {
    if (e->minSize()[axis] >= 0) s.min = e->minSize()[axis];
    if (e->preferredSize()[axis] >= 0) s.preferred = e->preferredSize()[axis];
    if (e->flexibleSize()[axis] >= 0) s.flexible = e->flexibleSize()[axis];
  }
  s.preferred = std::max(s.preferred, s.min);
  return s;
}

// --- LayoutController ---------------------------------------------------------------------

void LayoutController::OnEnable() {
  RectTransform::of(*gameObject());
  UISystem::of(engine()).add(*this);
  dirty_ = true;
}

void LayoutController::OnDisable() {
  // The parent group loses or regains a child; it sees that through its own inputs.
  dirty_ = true;
}

// --- LayoutGroup --------------------------------------------------------------------------

void LayoutGroup::Configure(Fields& f) {
  if (f.has("padding")) {
    std::vector<float> p;
    f.read("padding", p);
    if (p.size() != 4) f.fail("padding", "expected [left, right, top, bottom]");
    padding_ = {p[0], p[1], p[2], p[3]};
  }
  f.readEnum("childAlignment", alignment_, kAnchors);
}

std::vector<RectTransform*>& LayoutGroup::layoutChildren() {
  children_.clear();
  for (Transform* child : transform().children()) {
    SceneObject& o = *child->gameObject();
    if (!o.activeSelf() || o.isDestroying() || ignoredByLayout(o)) continue;
    if (RectTransform* rt = RectTransform::find(child)) children_.push_back(rt);
  }
  return children_;
}

float LayoutGroup::alignmentOnAxis(int axis) const { return AlignmentFractions(alignment_)[axis]; }

float LayoutGroup::startOffset(int axis, float requiredWithoutPadding) {
  float required = requiredWithoutPadding + (axis == 0 ? padding_.horizontal() : padding_.vertical());
  float available = RectTransform::of(*gameObject()).rect().size()[axis];
  return (axis == 0 ? padding_.left : padding_.top) + (available - required) * alignmentOnAxis(axis);
}

void LayoutGroup::setChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  if (size < 0) size = child.rect().size()[axis];
  child.setInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

uint64_t LayoutGroup::signature() {
  Hash h;
  h.mix(RectTransform::of(*gameObject()).rect().size());
  for (Transform* child : transform().children()) {
    SceneObject& o = *child->gameObject();
    h.mix((static_cast<uint64_t>(o.handle().index) << 32) | o.handle().generation);
    h.mix(static_cast<uint64_t>(o.activeSelf()));
    if (RectTransform* rt = RectTransform::find(child)) {
      h.mix(rt->sizeDelta());
      h.mix(rt->pivot());
    }
    if (auto* t = o.getComponent<Text>()) h.mix(t->version());
    if (auto* e = o.getComponent<LayoutElement>()) h.mix(e->version() * 2 + (e->enabled() ? 1 : 0));
  }
  return h.value;
}

// --- Horizontal / vertical ----------------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::Configure(Fields& f) {
  LayoutGroup::Configure(f);
  f.read("spacing", spacing_);
  f.read("childControlWidth", control_[0]);
  f.read("childControlHeight", control_[1]);
  f.read("childForceExpandWidth", expand_[0]);
  f.read("childForceExpandHeight", expand_[1]);
  f.read("reverseArrangement", reverse_);
}

LayoutSizes HorizontalOrVerticalLayoutGroup::childSizes(RectTransform& child, int axis) const {
  LayoutSizes s;
  if (control_[axis]) {
    s = LayoutSizesOf(child, axis);
  } else {
    s.min = s.preferred = child.rect().size()[axis];
  }
  if (expand_[axis]) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::sizesAlong(int axis) {
  float pad = axis == 0 ? padding_.horizontal() : padding_.vertical();
  LayoutSizes total{pad, pad, 0};
  bool across = vertical_ != (axis == 1);
  const auto& children = layoutChildren();
  for (RectTransform* child : children) {
    LayoutSizes s = childSizes(*child, axis);
    if (across) {
      total.min = std::max(total.min, s.min + pad);
      total.preferred = std::max(total.preferred, s.preferred + pad);
      total.flexible = std::max(total.flexible, s.flexible);
    } else {
      total.min += s.min + spacing_;
      total.preferred += s.preferred + spacing_;
      total.flexible += s.flexible;
    }
  }
  if (!across && !children.empty()) {
    total.min -= spacing_;
    total.preferred -= spacing_;
  }
  total.preferred = std::max(total.min, total.preferred);
  return total;
}

void HorizontalOrVerticalLayoutGroup::layoutAxis(int axis) {
  LayoutSizes total = sizesAlong(axis);
  // The group's own list, refilled here: a copy would allocate on every layout pass.
  std::vector<RectTransform*>& children = layoutChildren();
  if (reverse_) std::reverse(children.begin(), children.end());
  float size = RectTransform::of(*gameObject()).rect().size()[axis];
  float alignment = alignmentOnAxis(axis);
  bool across = vertical_ != (axis == 1);
  float pad = axis == 0 ? padding_.horizontal() : padding_.vertical();

  if (across) {
    float inner = size - pad;
    for (RectTransform* child : children) {
      LayoutSizes s = childSizes(*child, axis);
      float required = std::clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
      float start = startOffset(axis, required);
      if (control_[axis]) {
        setChildAlongAxis(*child, axis, start, required);
      } else {
        float offsetInCell = (required - child->rect().size()[axis]) * alignment;
        setChildAlongAxis(*child, axis, start + offsetInCell);
      }
    }
    return;
  }

  float pos = axis == 0 ? padding_.left : padding_.top;
  float flexibleMultiplier = 0;
  float surplus = size - total.preferred;
  if (surplus > 0) {
    if (total.flexible == 0) pos = startOffset(axis, total.preferred - pad);
    else flexibleMultiplier = surplus / total.flexible;
  }
  float minMaxLerp = 0;
  if (total.min != total.preferred) minMaxLerp = Clamp01((size - total.min) / (total.preferred - total.min));
  for (RectTransform* child : children) {
    LayoutSizes s = childSizes(*child, axis);
    float childSize = LerpUnclamped(s.min, s.preferred, minMaxLerp) + s.flexible * flexibleMultiplier;
    if (control_[axis]) {
      setChildAlongAxis(*child, axis, pos, childSize);
    } else {
      float offsetInCell = (childSize - child->rect().size()[axis]) * alignment;
      setChildAlongAxis(*child, axis, pos + offsetInCell);
    }
    pos += childSize + spacing_;
  }
}

// --- Grid ---------------------------------------------------------------------------------

void GridLayoutGroup::Configure(Fields& f) {
  LayoutGroup::Configure(f);
  f.read("cellSize", cellSize_);
  f.read("spacing", spacing_);
  f.readEnum("startCorner", corner_,
             {{"UpperLeft", Corner::UpperLeft}, {"UpperRight", Corner::UpperRight},
              {"LowerLeft", Corner::LowerLeft}, {"LowerRight", Corner::LowerRight}});
  f.readEnum("startAxis", axis_, {{"Horizontal", Axis::Horizontal}, {"Vertical", Axis::Vertical}});
  f.readEnum("constraint", constraint_,
             {{"Flexible", Constraint::Flexible}, {"FixedColumnCount", Constraint::FixedColumnCount},
              {"MaxColumnCount", Constraint::MaxColumnCount},
              {"FixedRowCount", Constraint::FixedRowCount}});
  f.read("constraintCount", count_);
  if (count_ < 1) f.fail("constraintCount", "must be at least 1");
}

namespace {
int ceilDiv(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }
}  // namespace

LayoutSizes GridLayoutGroup::sizesAlong(int axis) {
  int n = static_cast<int>(layoutChildren().size());
  int minCells = 1, preferredCells = 1;
  if (axis == 0) {
    if (constraint_ == Constraint::FixedColumnCount) minCells = preferredCells = count_;
    else if (constraint_ == Constraint::FixedRowCount) minCells = preferredCells = ceilDiv(n, count_);
    else if (constraint_ == Constraint::MaxColumnCount) preferredCells = std::clamp(n, 1, count_);
    else preferredCells = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  } else {
    if (constraint_ == Constraint::FixedColumnCount) {
      minCells = ceilDiv(n, count_);
    } else if (constraint_ == Constraint::FixedRowCount) {
      minCells = count_;
    } else {
      float width = RectTransform::of(*gameObject()).rect().width;
      int columns = std::max(1, static_cast<int>(std::floor((width - padding_.horizontal() + spacing_.x + 0.001f) /
                                                            (cellSize_.x + spacing_.x))));
      if (constraint_ == Constraint::MaxColumnCount) columns = std::min(columns, count_);
      minCells = ceilDiv(n, columns);
    }
    preferredCells = minCells;
  }
  float pad = axis == 0 ? padding_.horizontal() : padding_.vertical();
  float cell = cellSize_[axis], gap = spacing_[axis];
  LayoutSizes s;
  s.min = pad + (cell + gap) * static_cast<float>(minCells) - gap;
  s.preferred = pad + (cell + gap) * static_cast<float>(preferredCells) - gap;
  s.preferred = std::max(s.min, s.preferred);
  return s;
}

void GridLayoutGroup::cellCounts(int n, int& columns, int& rows) {
  Vector2 size = RectTransform::of(*gameObject()).rect().size();
  columns = rows = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    columns = count_;
    if (n > columns) rows = ceilDiv(n, columns);
  } else if (constraint_ == Constraint::FixedRowCount) {
    rows = count_;
    if (n > rows) columns = ceilDiv(n, rows);
  } else if (constraint_ == Constraint::MaxColumnCount) {
    const float space = size.x - padding_.horizontal(), cell = cellSize_.x, gap = spacing_.x;
    const int fit = cell + gap <= 0 ? count_ : static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap)));
    columns = std::clamp(fit, 1, count_);
    if (n > columns) rows = ceilDiv(n, columns);
  } else {
    auto fit = [](float space, float cell, float gap) {
      if (cell + gap <= 0) return std::numeric_limits<int>::max();
      return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
    };
    columns = fit(size.x - padding_.horizontal(), cellSize_.x, spacing_.x);
    rows = fit(size.y - padding_.vertical(), cellSize_.y, spacing_.y);
  }
}

void GridLayoutGroup::layoutAxis(int axis) {
  const std::vector<RectTransform*>& children = layoutChildren();
  int n = static_cast<int>(children.size());
  if (axis == 0) {
    // Widths first; positions wait for the vertical pass, when both are known.
    for (RectTransform* child : children) setChildAlongAxis(*child, 0, 0, cellSize_.x);
    return;
  }
  if (n == 0) return;
  int columns = 1, rows = 1;
  cellCounts(n, columns, rows);
  int perMainAxis = 1, actualColumns = 1, actualRows = 1;
  if (axis_ == Axis::Horizontal) {
    perMainAxis = columns;
    actualColumns = std::clamp(columns, 1, n);
    actualRows = std::clamp(rows, 1, ceilDiv(n, perMainAxis));
  } else {
    perMainAxis = rows;
    actualRows = std::clamp(rows, 1, n);
    actualColumns = std::clamp(columns, 1, ceilDiv(n, perMainAxis));
  }
  Vector2 required{static_cast<float>(actualColumns) * cellSize_.x + static_cast<float>(actualColumns - 1) * spacing_.x,
                   static_cast<float>(actualRows) * cellSize_.y + static_cast<float>(actualRows - 1) * spacing_.y};
  Vector2 start{startOffset(0, required.x), startOffset(1, required.y)};
  bool fromRight = corner_ == Corner::UpperRight || corner_ == Corner::LowerRight;
  bool fromBottom = corner_ == Corner::LowerLeft || corner_ == Corner::LowerRight;
  for (int i = 0; i < n; ++i) {
    int x = axis_ == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
    int y = axis_ == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
    if (fromRight) x = actualColumns - 1 - x;
    if (fromBottom) y = actualRows - 1 - y;
    setChildAlongAxis(*children[static_cast<size_t>(i)], 0, start.x + (cellSize_.x + spacing_.x) * static_cast<float>(x),
                      cellSize_.x);
    setChildAlongAxis(*children[static_cast<size_t>(i)], 1, start.y + (cellSize_.y + spacing_.y) * static_cast<float>(y),
                      cellSize_.y);
  }
}

// --- ContentSizeFitter --------------------------------------------------------------------

void ContentSizeFitter::Configure(Fields& f) {
  auto modes = {std::pair<std::string_view, FitMode>{"Unconstrained", FitMode::Unconstrained},
                {"MinSize", FitMode::MinSize},
                {"PreferredSize", FitMode::PreferredSize}};
  f.readEnum("horizontalFit", fit_[0], modes);
  f.readEnum("verticalFit", fit_[1], modes);
}

void ContentSizeFitter::layoutAxis(int axis) {
  if (fit_[axis] == FitMode::Unconstrained) return;
  RectTransform& rt = RectTransform::of(*gameObject());
  LayoutSizes s = LayoutSizesOf(rt, axis);
  rt.setSizeWithCurrentAnchors(axis, fit_[axis] == FitMode::MinSize ? s.min : s.preferred);
}

uint64_t ContentSizeFitter::signature() {
  Hash h;
  h.mix(static_cast<uint64_t>(fit_[0]) * 3 + static_cast<uint64_t>(fit_[1]));
  if (auto* t = gameObject()->getComponent<Text>()) {
    h.mix(t->version());
    h.mix(RectTransform::of(*gameObject()).rect().width);
  }
  return h.value;
}

// --- LayoutRebuilder ----------------------------------------------------------------------

// Fitters from the leaves up, so that a group placing children of fixed size sees the sizes
// their own fitters give them.
void LayoutRebuilder::fitPass(RectTransform& rt, int axis) {
  for (Transform* child : rt.transform().children())
    if (child->gameObject()->activeSelf())
      if (RectTransform* c = RectTransform::find(child)) fitPass(*c, axis);
  if (auto* fitter = enabledOn<ContentSizeFitter>(*rt.gameObject())) static_cast<LayoutController*>(fitter)->layoutAxis(axis);
}

// Groups from the root down: each places its children before they place theirs (a rectangle
// that fits itself to its parent does so first, then a Reflow arranges it).
void LayoutRebuilder::placePass(RectTransform& rt, int axis) {
  if (auto* fit = enabledOn<FitInParent>(*rt.gameObject())) static_cast<LayoutController*>(fit)->layoutAxis(axis);
  if (auto* reflow = enabledOn<Reflow>(*rt.gameObject())) static_cast<LayoutController*>(reflow)->layoutAxis(axis);
  if (auto* group = enabledOn<LayoutGroup>(*rt.gameObject())) static_cast<LayoutController*>(group)->layoutAxis(axis);
  for (Transform* child : rt.transform().children())
    if (child->gameObject()->activeSelf())
      if (RectTransform* c = RectTransform::find(child)) placePass(*c, axis);
}

void LayoutRebuilder::settle(RectTransform& rt) {
  for (const auto& component : rt.gameObject()->components())
    if (auto* c = dynamic_cast<LayoutController*>(component.get())) {
      c->dirty_ = false;
      c->lastSignature_ = c->signature();
    }
  for (Transform* child : rt.transform().children())
    if (RectTransform* c = RectTransform::find(child)) settle(*c);
}

void LayoutRebuilder::forceRebuildLayoutImmediate(RectTransform& rect) {
  for (int axis = 0; axis < 2; ++axis) {
    fitPass(rect, axis);
    placePass(rect, axis);
  }
  settle(rect);
}

RectTransform& LayoutRebuilder::layoutRoot(RectTransform& rect) {
  RectTransform* root = &rect;
  for (RectTransform* p = RectTransform::find(rect.transform().parent()); p;
       p = RectTransform::find(p->transform().parent())) {
    if (!enabledOn<LayoutGroup>(*p->gameObject())) break;
    root = p;
  }
  return *root;
}

void LayoutRebuilder::markLayoutForRebuild(RectTransform& rect) {
  RectTransform& root = layoutRoot(rect);
  for (const auto& component : root.gameObject()->components())
    if (auto* c = dynamic_cast<LayoutController*>(component.get())) c->setDirty();
  for (const auto& component : rect.gameObject()->components())
    if (auto* c = dynamic_cast<LayoutController*>(component.get())) c->setDirty();
}

bool LayoutRebuilder::needsLayout(LayoutController& controller) {
  return controller.dirty_ || controller.signature() != controller.lastSignature_;
}

void LayoutRebuilder::rebuildFor(LayoutController& controller) {
  RectTransform& own = RectTransform::of(*controller.gameObject());
  RectTransform& root = layoutRoot(own);
  if (&root == &own && !controller.dirty_ && controller.layoutAlone()) {
    controller.lastSignature_ = controller.signature();
    return;
  }
  forceRebuildLayoutImmediate(root);
}

}  // namespace platform
