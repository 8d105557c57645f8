#pragma once
// Base of every behaviour. The engine calls, in frame order (see engine.h):
//   Awake      once, when created on an active object (or when the object first becomes active)
//   OnEnable   after Awake and whenever it becomes active and enabled again
//   Start      once, at the start of the first frame in which it is active and enabled
//   FixedUpdate / Update / LateUpdate while active and enabled
//   OnCollisionEnter / OnTriggerEnter after the physics step that made the contact
//   OnDisable  when it stops being active and enabled
//   OnDestroy  at the end of the frame in which it (or its object) was destroyed
//   OnApplicationFocus / OnApplicationPause / OnApplicationQuit on application events
// Timed routines started here belong to this component: see routine.h.

#include <concepts>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace platform {

class SceneObject;
class Transform;
class Engine;
class Collider;
class Fields;
struct Collision;

// The per-frame callbacks a component type declares (bits of FramePhases). The engine calls
// FixedUpdate, Update and LateUpdate only on components whose type declares them; a type is
// known where it is made from its concrete class (addComponent<T>, ComponentTypes::add<T>),
// and a component made any other way counts as declaring all three.
namespace FramePhase {
constexpr uint8_t kFixedUpdate = 1;
constexpr uint8_t kUpdate = 2;
constexpr uint8_t kLateUpdate = 4;
constexpr uint8_t kAll = kFixedUpdate | kUpdate | kLateUpdate;
}  // namespace FramePhase

template <class T>
constexpr uint8_t FramePhasesOf();

// Makes a component of its concrete type, marked with the frame phases that type declares.
template <class T, class... Args>
std::unique_ptr<T> MakeComponent(Args&&... args);

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  SceneObject* gameObject() const { return owner_; }
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool hasStarted() const { return started_; }
  // Destroy() was called on it or its object; it goes at the end of the frame.
  bool isDestroying() const { return destroying_; }
  int executionOrder() const { return executionOrder_; }
  uint8_t framePhases() const { return framePhases_; }

  template <class T>
  T* getComponent() const;

  // Starts a timed routine owned by this component; runs its body up to the first wait now.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(RoutineHandle handle);
  void stopAllRoutines();

  // Calls the method registered under name (see InvokeMethod) after delay seconds of scaled time.
  void invoke(std::string_view method, float delay);
  void cancelInvoke(std::string_view method);
  void cancelInvoke();
  bool isInvoking(std::string_view method) const;

  // Lifecycle callbacks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Methods callable by name through invoke(): override, handle known names, return true.
  virtual bool InvokeMethod(std::string_view /*name*/) { return false; }

  // The component whose code the engine is running now (a lifecycle callback, a routine
  // step, an invoke, a contact), or an empty handle. Value animations belong to it.
  static Handle running();

  // Template settings (see templates.h). Called on a detached instance to validate a template,
  // so it must only read fields into members, never touch the scene.
  virtual void Configure(Fields&) {}

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool destroying_ = false;
  bool startQueued_ = false;    // in the engine's list of components waiting for Start
  uint8_t framePhases_ = FramePhase::kAll;
  int executionOrder_ = 0;     // its type's, when attached (execution_order.h)
  size_t behaviourIndex_ = 0;  // slot in the engine's list of every component
  size_t phaseIndex_[3] = {0, 0, 0};  // slots in the engine's per-phase lists

  template <class T, class... Args>
  friend std::unique_ptr<T> MakeComponent(Args&&... args);
};

namespace detail {
// Whether T (or a class between it and Component) declares the callback: naming it must give
// Component's own member. A declaration that cannot be named here (private, overloaded)
// counts as declared.
template <class T>
constexpr bool inheritsFixedUpdate = requires {
  { &T::FixedUpdate } -> std::same_as<void (Component::*)()>;
};
template <class T>
constexpr bool inheritsUpdate = requires {
  { &T::Update } -> std::same_as<void (Component::*)()>;
};
template <class T>
constexpr bool inheritsLateUpdate = requires {
  { &T::LateUpdate } -> std::same_as<void (Component::*)()>;
};
}  // namespace detail

template <class T>
constexpr uint8_t FramePhasesOf() {
  static_assert(std::derived_from<T, Component>);
  return static_cast<uint8_t>((detail::inheritsFixedUpdate<T> ? 0 : FramePhase::kFixedUpdate) |
                              (detail::inheritsUpdate<T> ? 0 : FramePhase::kUpdate) |
                              (detail::inheritsLateUpdate<T> ? 0 : FramePhase::kLateUpdate));
}

template <class T, class... Args>
std::unique_ptr<T> MakeComponent(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  c->framePhases_ = FramePhasesOf<T>();
  return c;
}

// Names the running component (see Component::running) for the length of a scope.
class RunningScope {
 public:
  explicit RunningScope(const Component& c);
  explicit RunningScope(Handle component);
  ~RunningScope();
  RunningScope(const RunningScope&) = delete;
  RunningScope& operator=(const RunningScope&) = delete;

 private:
  Handle previous_;
};

}  // namespace platform
