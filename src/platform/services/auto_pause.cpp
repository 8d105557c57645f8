/*
 * Collects interruption causes as bits and notifies the application when the first one arrives and
 * when the last one goes.
 */
#include "platform/services/auto_pause.h"

#include <memory>

#include "platform/core/engine.h"
#include "platform/services/application.h"

namespace platform {

AutoPause& AutoPause::of(Engine& engine) {
  if (auto* s = engine.system<AutoPause>()) return *s;
  return *engine.addSystem(std::make_unique<AutoPause>());
}

void AutoPause::setArmed(bool armed) {
  if (Engine* e = Engine::current()) of(*e).arm(armed);
}

bool AutoPause::interrupt(Interruption cause) {
  // While disarmed, a cause other than Minimised is dropped, not remembered, so arming later does
  // not pause for it.
  if (cause != Interruption::Minimised && !armed_) return false;
  const bool wasPaused = paused();
  causes_ |= static_cast<unsigned>(cause);
  if (wasPaused) return false;
  Application::notifyPause(true);
  return true;
}

bool AutoPause::clear(Interruption cause) { return end(static_cast<unsigned>(cause)); }

bool AutoPause::press() {
  return end(static_cast<unsigned>(Interruption::ControllerLost) | static_cast<unsigned>(Interruption::Slept));
}

bool AutoPause::end(unsigned causes) {
  if (!paused() || (causes_ & causes) == 0) return false;
  causes_ &= ~causes;
  // With FocusLost and Slept set (1 | 8 = 9), clearing FocusLost leaves 8: still paused, so no
  // resume yet.
  if (paused()) return false;
  Application::notifyPause(false);
  return true;
}

}  // namespace platform
