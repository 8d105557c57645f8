#pragma once
// A layer that steps aside while the game service's panel (leaderboards, achievements) is open
// in a wide window: that panel is drawn nearly as tall as the window, and a strip in the
// corner would show half covered beside it. Its group's alpha and pointer blocking go to zero
// and come back when the panel closes or the window stands upright.

#include "platform/core/component.h"

namespace velmora::layout {

class UnderServicePanel final : public platform::Component {
 public:
  void LateUpdate() override;
  // Whether the layer is stepped aside now.
  bool aside() const { return aside_; }

 private:
  bool aside_ = false;
};

}  // namespace velmora::layout
