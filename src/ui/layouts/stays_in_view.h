#pragma once
// A control that keeps to the window's top while a layer larger than the window is scrolled
// down: a panel's close button slides down its panel by as much as the panel's top has gone
// above the window, never past the panel's lower edge. While the panel's top is on screen it
// stands where it was placed; a place set by anyone else (a turn of the window) is its new one.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {
class SceneObject;
}

namespace velmora::layout {

class StaysInView final : public platform::Component {
 public:
  void LateUpdate() override;

 private:
  platform::Vector2 placed_{0, 0};
  platform::Vector2 applied_{0, 0};
  bool captured_ = false;
};

// Gives the panel's child "Close" a StaysInView and draws it over the panel's other parts (under
// the cover a folding panel keeps as its last child).
void KeepCloseInView(platform::SceneObject& panel);

}  // namespace velmora::layout
