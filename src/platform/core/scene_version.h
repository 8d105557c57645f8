#pragma once
// One counter for every change in the shape of the scene: objects made, removed or moved in
// the hierarchy (parent or sibling order), activity, components added, removed or enabled, and
// destruction marks. A walk of the scene cached at version v is still right while it reads v
// (moves, rotations and other values of objects do not count; see Transform's versions).
//
// A second counter counts only the changes inside marked trees (an object marked with
// SceneObject::markTree() and everything below it: the interface's canvases), so a walk of
// those trees is not redone for every block the corridor recycles.

#include <cstdint>

namespace platform {

class SceneObject;

class SceneVersion {
 public:
  static uint64_t current() { return counter_; }
  static uint64_t marked() { return marked_; }
  static void bump() { ++counter_; }
  // A change of `changed`, counted for the marked trees too when it is in one (now).
  static void bump(const SceneObject& changed);
  // A change counted for the marked trees when `inMarkedTree` (found before the change).
  static void bump(bool inMarkedTree) {
    ++counter_;
    if (inMarkedTree) ++marked_;
  }

 private:
  static inline uint64_t counter_ = 1;
  static inline uint64_t marked_ = 1;
};

}  // namespace platform
