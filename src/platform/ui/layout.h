#pragma once
// Automatic layout: groups that place their children, a fitter that sizes a rectangle to its
// content, and an element that tunes or opts out of both.
//
// A layout group arranges its active children that have a RectTransform (and no LayoutElement
// with ignoreLayout) inside its own rectangle minus the padding. It drives the anchors of what
// it places to the parent's top left corner; a child's pivot is respected.
//   VerticalLayoutGroup / HorizontalLayoutGroup: one column / row with spacing between the
//     children. With childControlWidth/Height the group sets the children's sizes (from their
//     preferred sizes, stretched to the free space when childForceExpand is set); otherwise the
//     children keep their sizes and childForceExpand only spreads their slots. Spare space is
//     distributed by childAlignment.
//   GridLayoutGroup: cells of cellSize, filled row by row (startAxis Horizontal) or column by
//     column from startCorner, with a fixed number of columns or rows (constraint) or as many
//     columns as fit (Flexible), or as many as fit up to a ceiling (MaxColumnCount). The block of cells is aligned by childAlignment.
//   FitInParent (fit_in_parent.h): keeps a designed size while the parent has room, shrinks
//     to the parent where it has not; it runs before the rectangle's own group.
//   Reflow (reflow.h): calls a layout's arrangement with the rectangle's size when it changes.
//   ContentSizeFitter: sets its own rectangle's width / height to the preferred (or minimum)
//     size of its content: a layout group on the same object, else a text label.
//
// Layout runs when it is asked for (LayoutRebuilder::forceRebuildLayoutImmediate) and once a
// frame, before input and before drawing, for every group or fitter whose inputs changed
// (children added, removed, (de)activated or resized, texts changed, settings changed).
// Widths are resolved before heights, so wrapped texts and grids see their final widths.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace platform {

class Fields;

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

// Size hints of one child along one axis.
struct LayoutSizes {
  float min = 0;
  float preferred = 0;
  float flexible = 0;
};

class LayoutElement final : public Component {
 public:
  bool ignoreLayout() const { return ignoreLayout_; }
  void setIgnoreLayout(bool v) { ignoreLayout_ = v; ++version_; }
  // Negative values leave the hint to the content.
  Vector2 minSize() const { return min_; }
  void setMinSize(Vector2 v) { min_ = v; ++version_; }
  Vector2 preferredSize() const { return preferred_; }
  void setPreferredSize(Vector2 v) { preferred_ = v; ++version_; }
  Vector2 flexibleSize() const { return flexible_; }
  void setFlexibleSize(Vector2 v) { flexible_ = v; ++version_; }
  uint64_t version() const { return version_; }

  // Optional settings: ignoreLayout, minWidth, minHeight, preferredWidth, preferredHeight,
  // flexibleWidth, flexibleHeight.
  void Configure(Fields& fields) override;

 private:
  bool ignoreLayout_ = false;
  Vector2 min_{-1, -1}, preferred_{-1, -1}, flexible_{-1, -1};
  uint64_t version_ = 1;
};

// The base of the groups and the fitter: whatever the layout pass drives.
class LayoutController : public Component {
 public:
  // Ask for a layout pass of this controller at the next frame (changes through the setters
  // do this already).
  void setDirty() { dirty_ = true; }
  bool isDirty() const { return dirty_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  friend class LayoutRebuilder;
  // Sets what this controller drives along one axis (0 x, 1 y).
  virtual void layoutAxis(int axis) = 0;
  // A fingerprint of the inputs; a change means the layout is out of date.
  virtual uint64_t signature() = 0;
  // When the one input that changed is one nothing below the controller depends on (a panel
  // sliding across its layer), lays out the controller alone and returns true; the layout
  // below it would come out as it stands.
  virtual bool layoutAlone() { return false; }
  void changed() { dirty_ = true; }

  bool dirty_ = true;
  uint64_t lastSignature_ = 0;
};

class LayoutGroup : public LayoutController {
 public:
  const Padding& padding() const { return padding_; }
  void setPadding(const Padding& p) { padding_ = p; changed(); }
  TextAnchor childAlignment() const { return alignment_; }
  void setChildAlignment(TextAnchor a) { alignment_ = a; changed(); }

  // The size hints of the group from its children, along one axis.
  virtual LayoutSizes sizesAlong(int axis) = 0;

  void Configure(Fields& fields) override;

 protected:
  // The children this group places, in sibling order: the group's own list, refilled by each
  // call (a subclass may reorder it in place). Transient.
  std::vector<RectTransform*>& layoutChildren();
  float startOffset(int axis, float requiredWithoutPadding);
  float alignmentOnAxis(int axis) const;
  uint64_t signature() override;
  // Places a child on one axis: `pos` from the top / left edge, and a size (< 0: keep).
  static void setChildAlongAxis(RectTransform& child, int axis, float pos, float size = -1);

  Padding padding_;
  TextAnchor alignment_ = TextAnchor::UpperLeft;

 private:
  std::vector<RectTransform*> children_;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing() const { return spacing_; }
  void setSpacing(float s) { spacing_ = s; changed(); }
  bool childControlWidth() const { return control_[0]; }
  bool childControlHeight() const { return control_[1]; }
  void setChildControlSize(bool width, bool height) { control_[0] = width; control_[1] = height; changed(); }
  bool childForceExpandWidth() const { return expand_[0]; }
  bool childForceExpandHeight() const { return expand_[1]; }
  void setChildForceExpand(bool width, bool height) { expand_[0] = width; expand_[1] = height; changed(); }
  bool reverseArrangement() const { return reverse_; }
  void setReverseArrangement(bool v) { reverse_ = v; changed(); }

  LayoutSizes sizesAlong(int axis) override;

  // Optional settings: those of LayoutGroup (padding [left, right, top, bottom],
  // childAlignment), and spacing, childControlWidth, childControlHeight,
  // childForceExpandWidth, childForceExpandHeight, reverseArrangement.
  void Configure(Fields& fields) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
  void layoutAxis(int axis) override;

 private:
  LayoutSizes childSizes(RectTransform& child, int axis) const;
  bool vertical_;
  float spacing_ = 0;
  bool control_[2] = {false, false};
  bool expand_[2] = {false, false};
  bool reverse_ = false;
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class GridLayoutGroup final : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  // MaxColumnCount: as many columns as fit the width, at most constraintCount (a grid that
  // drops columns when its panel narrows or the interface grows).
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount, MaxColumnCount };

  Vector2 cellSize() const { return cellSize_; }
  void setCellSize(Vector2 s) { cellSize_ = s; changed(); }
  Vector2 spacing() const { return spacing_; }
  void setSpacing(Vector2 s) { spacing_ = s; changed(); }
  Corner startCorner() const { return corner_; }
  void setStartCorner(Corner c) { corner_ = c; changed(); }
  Axis startAxis() const { return axis_; }
  void setStartAxis(Axis a) { axis_ = a; changed(); }
  Constraint constraint() const { return constraint_; }
  void setConstraint(Constraint c) { constraint_ = c; changed(); }
  int constraintCount() const { return count_; }
  void setConstraintCount(int n) { count_ = n < 1 ? 1 : n; changed(); }

  LayoutSizes sizesAlong(int axis) override;

  // Optional settings: those of LayoutGroup, and cellSize, spacing, startCorner
  // ("UpperLeft" ...), startAxis ("Horizontal", "Vertical"), constraint ("Flexible",
  // "FixedColumnCount", "FixedRowCount", "MaxColumnCount"), constraintCount.
  void Configure(Fields& fields) override;

 protected:
  void layoutAxis(int axis) override;

 private:
  void cellCounts(int n, int& columns, int& rows);
  Vector2 cellSize_{100, 100};
  Vector2 spacing_{0, 0};
  Corner corner_ = Corner::UpperLeft;
  Axis axis_ = Axis::Horizontal;
  Constraint constraint_ = Constraint::Flexible;
  int count_ = 2;
};

class ContentSizeFitter final : public LayoutController {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit() const { return fit_[0]; }
  FitMode verticalFit() const { return fit_[1]; }
  void setHorizontalFit(FitMode m) { fit_[0] = m; changed(); }
  void setVerticalFit(FitMode m) { fit_[1] = m; changed(); }

  // Optional settings: horizontalFit, verticalFit ("Unconstrained", "MinSize", "PreferredSize").
  void Configure(Fields& fields) override;

 protected:
  void layoutAxis(int axis) override;
  uint64_t signature() override;

 private:
  FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

// The size hints of any rectangle along an axis: a LayoutElement's values where set, else
// its layout group's, else its text label's preferred size, else 0.
LayoutSizes LayoutSizesOf(RectTransform& rect, int axis);

class LayoutRebuilder {
 public:
  // Lays out the rectangle and everything below it now.
  static void forceRebuildLayoutImmediate(RectTransform& rect);
  // Asks for a layout pass at the next frame of the layout root of the rectangle: the
  // highest ancestor reached through parents that carry a layout group.
  static void markLayoutForRebuild(RectTransform& rect);
  static RectTransform& layoutRoot(RectTransform& rect);
  // Whether a controller's inputs changed since it was last laid out.
  static bool needsLayout(LayoutController& controller);
  // Brings the layout of the controller's root up to date: the controller alone when that
  // suffices, else the whole root.
  static void rebuildFor(LayoutController& controller);

 private:
  static void fitPass(RectTransform& rect, int axis);
  static void placePass(RectTransform& rect, int axis);
  static void settle(RectTransform& rect);
};

}  // namespace platform
