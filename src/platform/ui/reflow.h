#pragma once
// A hook for layouts that arrange a rectangle by the room it has: two columns when it is wide,
// one when it is narrow, a row of buttons or a stack. `arrange` is called with the rectangle's
// size in layout units in the layout pass whenever that size changes (a new window, a turn, a
// new interface scale, a FitInParent shrinking it), after FitInParent on the same object, and
// what it changes below the rectangle is laid out again at once, before the frame draws.
//
//   auto* reflow = panel->addComponent<Reflow>();
//   reflow->setArrange([grid](Vector2 size) { grid->setConstraintCount(size.x > 1400 ? 4 : 2); });

#include <functional>

#include "platform/core/math.h"
#include "platform/ui/layout.h"

namespace platform {

class Reflow final : public LayoutController {
 public:
  using Arrange = std::function<void(Vector2 size)>;
  // Called at the next layout pass too, with the size then.
  void setArrange(Arrange arrange);
  // The size `arrange` was last called with (negative before the first call).
  Vector2 arrangedSize() const { return arranged_; }

 protected:
  friend class LayoutRebuilder;
  void layoutAxis(int axis) override;
  uint64_t signature() override;

 private:
  Arrange arrange_;
  Vector2 arranged_{-1, -1};
  bool arranging_ = false;
};

}  // namespace platform
