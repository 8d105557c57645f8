#pragma once
// Execution order of component types: in one frame, Awake, Start and every update of a type
// with a lower order run before those of a higher one; types without an entry are 0, and
// equal orders keep creation order. Set once at start-up, before the scenes are built:
//
//   ExecutionOrder::set<UIManager>(-200);   // its first-frame clean-up runs first
//
// A component takes its type's order when it is attached; later changes touch only
// components attached after them.

#include <typeindex>
#include <typeinfo>

namespace platform {

class Component;

class ExecutionOrder {
 public:
  template <class T>
  static void set(int order) {
    set(std::type_index(typeid(T)), order);
  }
  static void set(std::type_index type, int order);
  static int of(const Component& component);
  static void clear();  // every type back to 0
};

}  // namespace platform
