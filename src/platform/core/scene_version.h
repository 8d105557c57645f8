#pragma once
// One counter for every change in the shape of the scene: objects made, removed or moved in
// the hierarchy (parent or sibling order), activity, components added, removed or enabled, and
// destruction marks. A walk of the scene cached at version v is still right while it reads v
// (moves, rotations and other values of objects do not count; see Transform's versions).

#include <cstdint>

namespace platform {

class SceneVersion {
 public:
  static uint64_t current() { return counter_; }
  static void bump() { ++counter_; }

 private:
  static inline uint64_t counter_ = 1;
};

}  // namespace platform
