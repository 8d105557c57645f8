#pragma once
// A rectangle that keeps its designed size while its parent has room for it, and shrinks to the
// parent (less a margin) where it has not: a dialog on a layer the player has enlarged, or on a
// short landscape window. Along each axis with equal anchors:
//   size     = min(designed size, parent size - 2 × margin)   (never below 0)
//   position = the designed one; on a shrunk axis moved the least that keeps the rectangle
//              inside the parent less the margin (a rectangle that fits may stand outside on
//              purpose, as a popup sliding in from an edge does)
// Axes with stretched anchors follow their anchors and are left alone. The designed size and
// position are what the rectangle had when the component was added or last set by anyone else
// (a layout that sets a new size sets a new design). What the rectangle holds should reflow:
// stretched children, lists in scroll views, grids with MaxColumnCount.

#include "platform/core/math.h"
#include "platform/ui/layout.h"

namespace platform {

class Fields;

class FitInParent final : public LayoutController {
 public:
  float margin() const { return margin_; }
  void setMargin(float units) { margin_ = units < 0 ? 0 : units; changed(); }
  Vector2 designedSize() const { return designSize_; }
  // Whether the last layout had to shrink the rectangle (on either axis).
  bool shrunk() const { return shrunk_[0] || shrunk_[1]; }

  // Optional settings: margin.
  void Configure(Fields& fields) override;
  void Awake() override;

 protected:
  friend class LayoutRebuilder;
  void layoutAxis(int axis) override;
  uint64_t signature() override;
  bool layoutAlone() override;

 private:
  void captureDesign();

  float margin_ = 0;
  Vector2 designSize_{0, 0};
  Vector2 designPosition_{0, 0};
  Vector2 appliedSize_{-1, -1};
  Vector2 appliedPosition_{0, 0};
  Vector2 laidParentSize_{-1, -1};  // the parent's size at the last layout
  float laidMargin_ = -1;
  bool captured_ = false;
  bool shrunk_[2] = {false, false};
};

}  // namespace platform
