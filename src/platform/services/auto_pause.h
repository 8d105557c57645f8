#pragma once
// Pauses the game when the player is interrupted, the way a phone pauses an app sent to the
// background: the application is paused (OnApplicationPause(true) reaches the components in
// the next frame) and the backend runs no frames until the interruption is over.
//
//   - a minimised window always pauses (the phone's background), whatever the game is doing;
//   - while the game has it armed (a run is being played), so do a loss of focus, a controller
//     going away and a machine that slept (a frame gap far longer than any real frame);
//   - a focus loss ends when the focus comes back, a minimise when the window is restored; a
//     lost controller and a sleep wait for the player to press the flight input again (mouse,
//     key, finger or pad), so the run never goes on before the player is back.
//
// Causes that meet make one pause: the game hears one pause and one resume. The backend
// releases every held input when a pause begins. Main thread only.

#include "platform/core/engine_system.h"

namespace platform {

enum class Interruption : unsigned { FocusLost = 1, Minimised = 2, ControllerLost = 4, Slept = 8 };

class AutoPause final : public EngineSystem {
 public:
  static AutoPause& of(Engine& engine);

  // From the game, for the running engine (nothing without one): whether an interruption
  // now pauses. Scene unloads disarm it.
  static void setArmed(bool armed);
  void arm(bool armed) { armed_ = armed; }
  bool armed() const { return armed_; }

  // --- from the backend; each returns whether the game's pause began or ended with it ----
  bool interrupt(Interruption cause);
  bool clear(Interruption cause);  // the focus is back, the window restored
  bool press();                    // the flight input went down: ends the waits for the player

  bool paused() const { return causes_ != 0; }
  bool pausedBy(Interruption cause) const { return (causes_ & static_cast<unsigned>(cause)) != 0; }

  // A wall-clock gap between two frames (seconds, counting time the machine was suspended)
  // that means it slept: no real frame takes this long (frame time is capped at 1/3 s), and
  // it stays clear of the odd stall of a slow disk or a busy compositor.
  static constexpr double kSleepGapSeconds = 2.0;
  static bool isSleepGap(double seconds) { return seconds > kSleepGapSeconds; }

  void sceneUnloaded(Engine&) override { armed_ = false; }

 private:
  bool end(unsigned causes);
  unsigned causes_ = 0;
  bool armed_ = false;
};

}  // namespace platform
