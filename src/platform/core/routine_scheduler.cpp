#include "platform/core/routine_scheduler.h"

#include <exception>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace platform {

namespace {
RoutineScheduler* g_current = nullptr;  // the scheduler whose routine is running
constexpr double kTimeEpsilon = 1e-6;   // absorbs float drift in summed frame times
}  // namespace

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::error(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::error("routine ended by an unknown exception");
  }
}

namespace detail {
void suspendRoutine(Routine::Handle h, const WaitRequest& request) {
  auto& p = h.promise();
  p.scheduler->suspend(p.slot, request);
}
bool routineRunning(RoutineScheduler* scheduler, RoutineHandle handle) {
  return scheduler && scheduler->isRunning(handle);
}
RoutineScheduler* currentScheduler() { return g_current; }
}  // namespace detail

RoutineScheduler::~RoutineScheduler() { stopEverything(); }

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
  Routine::Handle frame = routine.release();
  if (!frame) return {};
  Handle body = frame.promise().body;
  if (body == owner.handle()) body = {};
  if (body.index != 0) {
    auto* c = static_cast<Component*>(ObjectRegistry::find(body));
    if (!c || c->isDestroying() || !c->gameObject() || !c->gameObject()->activeInHierarchy()) {
      Log::error("startRoutine: the routine was not started because the component it runs on is inactive or destroyed");
      frame.destroy();
      return {};
    }
  }
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(records_.size());
    records_.emplace_back();
  }
  Record& r = records_[slot];
  r.frame = frame;
  r.owner = owner.handle();
  r.body = body;
  r.wait = {};
  r.live = true;
  r.running = false;
  r.stopRequested = false;
  frame.promise().scheduler = this;
  frame.promise().slot = slot;
  order_.push_back(slot);
  RoutineHandle handle{slot, r.generation};
  resume(slot);
  return isRunning(handle) ? handle : RoutineHandle{};
}

void RoutineScheduler::suspend(uint32_t slot, const WaitRequest& request) {
  Record& r = records_[slot];
  r.wait = request;
  r.suspendedFrame = time_.frameCount;
  if (request.kind == WaitKind::Seconds) r.until = time_.time + request.seconds;
  if (request.kind == WaitKind::Realtime) r.until = time_.unscaledTime + request.seconds;
}

bool RoutineScheduler::isRunning(RoutineHandle h) const {
  if (h.index == 0 || h.index >= records_.size()) return false;
  const Record& r = records_[h.index];
  return r.live && r.generation == h.generation && !r.stopRequested;
}

size_t RoutineScheduler::runningCount() const {
  size_t n = 0;
  for (const Record& r : records_) n += r.live && !r.stopRequested;
  return n;
}

void RoutineScheduler::resume(uint32_t slot) {
  RoutineScheduler* outer = g_current;
  g_current = this;
  records_[slot].running = true;
  records_[slot].wait = {};
  Routine::Handle frame = records_[slot].frame;
  RunningScope scope(records_[slot].body.index ? records_[slot].body : records_[slot].owner);
  frame.resume();  // may start routines, growing records_: index again afterwards
  g_current = outer;
  Record& r = records_[slot];
  r.running = false;
  if (r.stopRequested || frame.done()) finish(slot);
}

void RoutineScheduler::finish(uint32_t slot) {
  Record& r = records_[slot];
  if (!r.live) return;
  if (r.running) {  // it stopped itself: destroy the frame once it has suspended
    r.stopRequested = true;
    return;
  }
  Routine::Handle frame = r.frame;
  r.frame = {};
  r.live = false;
  r.stopRequested = false;
  if (++r.generation == 0) r.generation = 1;
  orderDirty_ = true;  // the slot is reused only after it left order_
  frame.destroy();  // runs the locals' destructors, which may stop or start other routines
}

void RoutineScheduler::stop(RoutineHandle h) {
  if (isRunning(h)) finish(h.index);
}

void RoutineScheduler::stopAll(const Component& owner) {
  Handle h = owner.handle();
  for (size_t i = 0; i < order_.size(); ++i) {
    uint32_t slot = order_[i];
    const Record& r = records_[slot];
    if (r.live && (r.owner == h || r.body == h)) finish(slot);
  }
}

void RoutineScheduler::stopEverything() {
  for (size_t i = 0; i < order_.size(); ++i) finish(order_[i]);
  compactOrder();
}

bool RoutineScheduler::due(const Record& r) const {
  if (!r.live || r.running || r.stopRequested) return false;
  if (r.suspendedFrame >= time_.frameCount) return false;
  switch (r.wait.kind) {
    case WaitKind::Frame: return true;
    case WaitKind::Seconds: return time_.time + kTimeEpsilon >= r.until;
    case WaitKind::Realtime: return time_.unscaledTime + kTimeEpsilon >= r.until;
    case WaitKind::Condition: return r.wait.condition(r.wait.context);
    case WaitKind::Routine: return !isRunning(r.wait.target);
    case WaitKind::EndOfFrame:
    case WaitKind::None: return false;
  }
  return false;
}

void RoutineScheduler::resumeDue() {
  // Routines started during this pass ran their first step already and are not due.
  for (size_t i = 0; i < order_.size(); ++i) {
    uint32_t slot = order_[i];
    if (due(records_[slot])) resume(slot);
  }
  compactOrder();
}

void RoutineScheduler::resumeEndOfFrame() {
  scratch_.clear();
  for (uint32_t slot : order_) {
    const Record& r = records_[slot];
    if (r.live && !r.running && !r.stopRequested && r.wait.kind == WaitKind::EndOfFrame) scratch_.push_back(slot);
  }
  for (uint32_t slot : scratch_) {
    const Record& r = records_[slot];
    if (r.live && !r.stopRequested && r.wait.kind == WaitKind::EndOfFrame) resume(slot);
  }
  compactOrder();
}

void RoutineScheduler::compactOrder() {
  if (!orderDirty_) return;
  std::erase_if(order_, [this](uint32_t slot) {
    if (records_[slot].live) return false;
    free_.push_back(slot);
    return true;
  });
  orderDirty_ = false;
}

}  // namespace platform
