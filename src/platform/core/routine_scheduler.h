#pragma once
// Owns every running routine: where it waits, who owns it, when it resumes.

#include <vector>

#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"

namespace platform {

class Component;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const TimeState& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the body up to its first wait. Returns an empty handle if it finished already.
  RoutineHandle start(Component& owner, Routine routine);
  void stop(RoutineHandle handle);
  // Ends the routines this component started and those whose body is one of its members.
  void stopAll(const Component& owner);
  void stopEverything();
  bool isRunning(RoutineHandle handle) const;
  size_t runningCount() const;

  // Routine phase of the frame: frame, seconds, condition and routine waits.
  void resumeDue();
  // After render: end-of-frame waits.
  void resumeEndOfFrame();

  void suspend(uint32_t slot, const WaitRequest& request);

 private:
  struct Record {
    Routine::Handle frame;
    Handle owner;
    Handle body;  // the component whose member the body is, when not the owner
    uint32_t generation = 1;
    WaitRequest wait;
    double until = 0;
    uint64_t suspendedFrame = 0;
    bool live = false;
    bool running = false;
    bool stopRequested = false;
  };
  bool due(const Record& r) const;
  void resume(uint32_t slot);
  void finish(uint32_t slot);
  void compactOrder();

  const TimeState& time_;
  std::vector<Record> records_{1};  // slot 0 unused
  std::vector<uint32_t> free_;
  std::vector<uint32_t> order_;     // live slots in start order
  std::vector<uint32_t> scratch_;   // reused for the end-of-frame pass
  bool orderDirty_ = false;
};

}  // namespace platform
