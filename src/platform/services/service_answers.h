#pragma once
// Answers of a platform service, handed to the game on a later frame.
//
//   ServiceAnswerQueue answers_;                         // a member of the service
//   answers_.post(owner, [=] { done(true); });           // from a service call
//
// A posted answer runs at step 1 (beginFrame) of the first frame after the one in which it
// was posted, never inside the call that posted it. An answer bound to a component is
// dropped, never run, when that component (or its object) has been destroyed by then, so a
// callback can never reach a dead component. An answer posted with no owner always runs.
// Destroying the queue drops whatever it still holds, so answers never outlive the service
// that captured itself in them. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/handle.h"

namespace platform {

class Component;
class Engine;

// A callback bound to the component it belongs to (or to none), for answers a service holds
// until some later event: call() runs it only while that component is alive.
template <class... Args>
struct BoundCallback {
  BoundCallback() = default;
  BoundCallback(const Component* owner, std::function<void(Args...)> fn)
      : bound(owner != nullptr), owner(const_cast<Component*>(owner)), run(std::move(fn)) {}
  bool alive() const;
  void call(Args... args) const {
    if (run && alive()) run(args...);
  }
  bool bound = false;
  Ref<Component> owner;
  std::function<void(Args...)> run;
};

// Whether an answer bound (or not) to this component may still run.
bool AnswerOwnerAlive(bool bound, const Ref<Component>& owner);

template <class... Args>
bool BoundCallback<Args...>::alive() const {
  return AnswerOwnerAlive(bound, owner);
}

class ServiceAnswerQueue {
 public:
  ServiceAnswerQueue();
  ~ServiceAnswerQueue();
  ServiceAnswerQueue(const ServiceAnswerQueue&) = delete;
  ServiceAnswerQueue& operator=(const ServiceAnswerQueue&) = delete;

  // owner: the component whose state the answer touches, or nullptr for none.
  void post(const Component* owner, std::function<void()> answer);
  size_t pending() const;
  // Makes sure the running engine delivers what is pending (answers posted before any engine
  // ran wait for one). Services call it from their queries, which the game polls.
  void attachToRunningEngine() const;
  void clear();  // drops every pending answer

  // Runs the answers that are due in this frame of this engine. The pump system calls it.
  void deliver(const Engine* engine, uint64_t frame);

  struct Impl;
  static void deliverDue(std::shared_ptr<Impl> impl, const Engine* engine, uint64_t frame);

 private:
  std::shared_ptr<Impl> impl_;
};

// Runs every live queue's due answers at the start of each frame; added to the running
// engine by the first post.
class ServiceAnswerPump final : public EngineSystem {
 public:
  static void attach(Engine& engine);
  void beginFrame(Engine& engine) override;

 private:
  // The live queues of this frame, held while their answers run; kept so frames don't allocate.
  std::vector<std::shared_ptr<ServiceAnswerQueue::Impl>> queues_;
};

}  // namespace platform
