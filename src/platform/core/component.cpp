#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_version.h"

namespace platform {

namespace {
Handle g_running;
}  // namespace

Handle Component::running() { return g_running; }

Handle Routine::promise_type::bodyHandle(const Component& c) { return c.handle(); }

RunningScope::RunningScope(const Component& c) : RunningScope(c.handle()) {}
RunningScope::RunningScope(Handle component) : previous_(g_running) { g_running = component; }
RunningScope::~RunningScope() { g_running = previous_; }

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!owner_) return SceneVersion::bump();
  SceneVersion::bump(*owner_);
  if (enabled) owner_->engine().activate(*this);
  else owner_->engine().deactivate(*this);
}

bool Component::isActiveAndEnabled() const { return owner_ && enabled_ && owner_->activeInHierarchy(); }

RoutineHandle Component::startRoutine(Routine routine) {
  if (!owner_ || destroying_ || !owner_->activeInHierarchy()) {
    Log::error("startRoutine: the routine was not started because " +
               (owner_ ? "\"" + owner_->name() + "\" is inactive or destroyed" : std::string("the component is detached")));
    return {};
  }
  return engine().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) {
  if (owner_) engine().routines().stop(handle);
}

void Component::stopAllRoutines() {
  if (owner_) engine().routines().stopAll(*this);
}

void Component::invoke(std::string_view method, float delay) {
  if (owner_ && !destroying_) engine().invoke(*this, method, delay);
}
void Component::cancelInvoke(std::string_view method) {
  if (owner_) engine().cancelInvoke(*this, method);
}
void Component::cancelInvoke() { cancelInvoke(""); }
bool Component::isInvoking(std::string_view method) const { return owner_ && engine().isInvoking(*this, method); }

}  // namespace platform
