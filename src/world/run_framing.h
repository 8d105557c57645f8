#pragma once
// Where a run's camera stands so that a window of any shape shows the same stretch of
// corridor ahead of the avatar: the time a player has to react to a block must not depend on
// holding the screen upright or sideways.

#include <optional>

#include "platform/core/math.h"

namespace velmora {

struct RunFraming {
  float visibleAhead = 0;     // world units in view ahead of the avatar, at its depth and height
  float avatarAcross = 0.25f;  // the avatar's place across the view, from its left edge (0 to 1)

  // The camera's position relative to the avatar for a view turned by `rotation`, with the
  // vertical field of view `fieldOfView` (degrees) and `aspect` (width / height), standing
  // `height` above the avatar. Nothing when the view cannot frame it that way.
  std::optional<platform::Vector3> Offset(const platform::Quaternion& rotation, float fieldOfView,
                                          float aspect, float height) const;
};

}  // namespace velmora
