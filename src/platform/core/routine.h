#pragma once
// Timed routines on C++20 coroutines.
//
//   Routine Countdown(int n) {
//     while (n-- > 0) co_await WaitSeconds{1.0f};
//   }
//   RoutineHandle h = startRoutine(Countdown(3));   // on a Component
//
// Starting runs the body at once up to its first wait (a body with no wait finishes inside the
// start call). Waits, each resuming in the routine phase of a later frame (never the frame in
// which the wait began, except for EndOfFrame):
//   co_await NextFrame{};               the next frame
//   co_await WaitSeconds{s};            the first frame at which s seconds of scaled time passed
//   co_await WaitRealtime{s};           the same in unscaled time
//   co_await WaitUntil{[&]{ ... }};     the first frame at which the condition holds
//   co_await WaitWhile{[&]{ ... }};     the first frame at which it no longer holds
//   co_await EndOfFrame{};              after this frame's render (the same frame)
//   co_await handle;                    the routine phase after that routine ended (at once if
//                                       it had already ended)
// A routine belongs to the component that started it. Stopping it (by handle, stopping all of
// the component, deactivating or destroying its object) destroys its frame and its locals.
// A routine whose body is a member function of a component (or a free function whose first
// parameter is one) also belongs to that component: it ends when either of the two is
// destroyed or deactivated, so a body never resumes on a dead `this`.
// Resuming allocates nothing; the coroutine frame is the only allocation.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/handle.h"

namespace platform {

class RoutineScheduler;
class Component;

struct RoutineHandle {
  uint32_t index = 0;
  uint32_t generation = 0;
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
  explicit operator bool() const { return index != 0; }
};

class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    uint32_t slot = 0;
    platform::Handle body;  // the component whose member runs here, if any

    promise_type() = default;
    // Member coroutines get *this first (and free ones their first argument): keep the
    // component so the scheduler can end the routine with it.
    // (Overload resolution, not a trait: a lambda's own type is incomplete inside its body.)
    static platform::Handle bodyHandle(const Component& c);
    template <class Self, class... Args>
      requires requires(Self& self) { bodyHandle(self); }
    explicit promise_type(Self& self, Args&&...) : body(bodyHandle(self)) {}

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // Frames come from blocks kept for reuse (routine_frames.cpp): starting a routine does not
    // allocate once one of its size has ended before.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }
  Handle release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

enum class WaitKind : uint8_t { None, Frame, Seconds, Realtime, Condition, EndOfFrame, Routine };

// What the scheduler needs to know about the wait a routine is suspended in.
struct WaitRequest {
  WaitKind kind = WaitKind::None;
  double seconds = 0;
  bool (*condition)(void*) = nullptr;  // points into the awaiter, which lives in the frame
  void* context = nullptr;
  RoutineHandle target;
};

namespace detail {
void suspendRoutine(Routine::Handle h, const WaitRequest& request);
bool routineRunning(RoutineScheduler* scheduler, RoutineHandle handle);
RoutineScheduler* currentScheduler();
}  // namespace detail

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::suspendRoutine(h, {WaitKind::Frame}); }
  void await_resume() const noexcept {}
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::suspendRoutine(h, {WaitKind::Seconds, seconds}); }
  void await_resume() const noexcept {}
};

struct WaitRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::suspendRoutine(h, {WaitKind::Realtime, seconds}); }
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::suspendRoutine(h, {WaitKind::EndOfFrame}); }
  void await_resume() const noexcept {}
};

template <class F>
struct WaitUntil {
  F condition;
  static bool check(void* self) { return static_cast<WaitUntil*>(self)->condition(); }
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    detail::suspendRoutine(h, {WaitKind::Condition, 0, &WaitUntil::check, this});
  }
  void await_resume() const noexcept {}
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

template <class F>
struct WaitWhile {
  F condition;
  static bool check(void* self) { return !static_cast<WaitWhile*>(self)->condition(); }
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    detail::suspendRoutine(h, {WaitKind::Condition, 0, &WaitWhile::check, this});
  }
  void await_resume() const noexcept {}
};
template <class F>
WaitWhile(F) -> WaitWhile<F>;

struct RoutineAwaiter {
  RoutineHandle target;
  bool await_ready() const { return !detail::routineRunning(detail::currentScheduler(), target); }
  void await_suspend(Routine::Handle h) const { detail::suspendRoutine(h, {WaitKind::Routine, 0, nullptr, nullptr, target}); }
  void await_resume() const noexcept {}
};
inline RoutineAwaiter operator co_await(RoutineHandle h) { return {h}; }

}  // namespace platform
