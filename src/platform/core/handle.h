#pragma once
// Handles: the only way to keep a reference to an engine-owned thing across frames.
//
// Every SceneObject, Transform and Component registers in one process-wide slot table. A
// Handle is (slot index, generation); when the thing is deleted its slot's generation moves
// on, so every Handle and Ref kept to it reads as absent instead of dangling.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace platform {

struct Handle {
  uint32_t index = 0;       // 0 is never a live slot
  uint32_t generation = 0;
  friend bool operator==(Handle, Handle) = default;
};

class Object;

// The slot table behind every Handle. Main thread only.
class ObjectRegistry {
 public:
  static Handle add(Object* object);
  static void remove(Handle handle);
  // The live object behind the handle, or nullptr. O(1).
  static Object* find(Handle handle) {
    const std::vector<Slot>& slots = slots_;
    if (handle.index == 0 || handle.index >= slots.size()) return nullptr;
    const Slot& s = slots[handle.index];
    return s.generation == handle.generation ? s.object : nullptr;
  }
  static size_t liveCount();

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  static std::vector<Slot>& table();
  static std::vector<uint32_t>& freeList();
  // Read on every Ref's get: a plain variable, made before any other static (it has no
  // constructor to run) and so gone after them. Slot 0 stays empty; add() puts it in first.
  constinit static inline std::vector<Slot> slots_{};
};

// Base of everything a Ref can name. Not copyable: identity is the slot.
class Object {
 public:
  Object() : handle_(ObjectRegistry::add(this)) {}
  virtual ~Object() { ObjectRegistry::remove(handle_); }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Handle handle() const { return handle_; }

 private:
  Handle handle_;
};

// A reference that reads as null once its target is gone. Cheap to copy and compare.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : handle_(p ? static_cast<const Object*>(p)->handle() : Handle{}) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return static_cast<T*>(ObjectRegistry::find(handle_)); }
  T* operator->() const {
    T* p = get();
    assert(p && "Ref used after its target was destroyed; check it first");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  Handle handle() const { return handle_; }
  void reset() { handle_ = {}; }

  // Two refs are equal when they name the same slot; a stale ref equals a null one.
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  Handle handle_;
};

}  // namespace platform
