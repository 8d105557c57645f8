#pragma once
// The least a smaller interface takes a layer down to: the scale at which its smallest text is
// still kTextPixels high and its smallest target kTargetPixels across, so 80 % shrinks what
// stands above the floors and leaves what the window already draws at them. Measured on the
// layer as laid out at the designed scale, whenever the window, the interface scale or the
// shape of the layer changed (a panel opened, a card added), once it is not animating.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {
class SceneObject;
}

namespace velmora::layout {

namespace readable {
inline constexpr float kTextPixels = 14;    // a text's drawn height, in window pixels
inline constexpr float kTargetPixels = 44;  // the short side of a target a press reaches
}  // namespace readable

// The scale (pixels per layout unit) at which the smallest drawn text and pressable target of
// `layer` reach the floors, read from the layer as it stands at `scale`; 0 when it has neither.
float LeastReadableScale(platform::SceneObject& layer, float scale);

class ReadableFloor final : public platform::Component {
 public:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Measured {
    platform::Vector2 screen{-1, -1};
    float interfaceScale = -1;
    uint64_t version = 0;
    bool operator==(const Measured&) const = default;
  };
  Measured measured_;
};

}  // namespace velmora::layout
