#include "world/run_framing.h"

#include <cmath>

namespace velmora {

using platform::Vector3;

std::optional<Vector3> RunFraming::Offset(const platform::Quaternion& rotation, float fieldOfView,
                                          float aspect, float height) const {
  if (!(visibleAhead > 0) || !(avatarAcross > 0 && avatarAcross < 1) || !(aspect > 0)) return std::nullopt;
  const float ty = std::tan(fieldOfView * 0.5f * platform::kDeg2Rad), tx = ty * aspect;
  // The planes of the view's right and left edges, through the camera.
  const Vector3 right = glm::cross(rotation * Vector3(tx, -ty, 1), rotation * Vector3(tx, ty, 1));
  const Vector3 left = glm::cross(rotation * Vector3(-tx, -ty, 1), rotation * Vector3(-tx, ty, 1));
  // From a camera at u relative to the avatar, an edge plane n meets the avatar's line along x
  // at (n·u) / n.x: ahead for the right edge, behind (negative) for the left one. Two linear
  // equations in u.x and u.z, u.y being the height asked for.
  const float behind = visibleAhead * avatarAcross / (1 - avatarAcross);
  if (right.x == 0 || left.x == 0) return std::nullopt;
  const float a1 = 1, b1 = right.z / right.x, c1 = visibleAhead - right.y / right.x * height;
  const float a2 = 1, b2 = left.z / left.x, c2 = -behind - left.y / left.x * height;
  const float det = a1 * b2 - a2 * b1;
  if (std::abs(det) < 1e-6f) return std::nullopt;
  const Vector3 u{(c1 * b2 - c2 * b1) / det, height, (a1 * c2 - a2 * c1) / det};
  // The avatar must lie in front of the camera.
  if (glm::dot(-u, rotation * Vector3(0, 0, 1)) <= 0) return std::nullopt;
  return u;
}

}  // namespace velmora
