#pragma once
// The desktop backend on SDL's offscreen video driver and dummy sound driver, so these tests
// need no display and no sound card. Events are synthesised and pushed through SDL's queue.

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/desktop/desktop_backend.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/services/application.h"
#include "platform/core/screen.h"

namespace velmora::test {

// Sets (or, with nullopt, removes) an environment variable for a scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct OffscreenDrivers {
  ScopedEnv video{"SDL_VIDEODRIVER", "offscreen"};
  ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
};

// An engine on a fresh offscreen window.
struct Desktop {
  OffscreenDrivers drivers;
  platform::DesktopBackend* window = nullptr;
  std::unique_ptr<platform::Engine> engine;

  explicit Desktop(platform::WindowOptions options = {}) {
    platform::Screen::reset();
    platform::Application::reset();
    std::string error;
    auto backend = platform::DesktopBackend::open(options, error);
    if (!backend) {
      ADD_FAILURE() << "offscreen window: " << error;
      return;
    }
    window = backend.get();
    engine = std::make_unique<platform::Engine>(std::move(backend));
    window->install(*engine);
  }
  ~Desktop() {
    engine.reset();
    platform::Screen::reset();
    platform::Application::reset();
  }

  bool ok() const { return engine != nullptr; }
  platform::InputState& input() { return platform::InputState::of(*engine); }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->step(1.0 / 60.0);
  }
  // Pushes the event through SDL's queue and runs the frame that reads it.
  void send(SDL_Event event) {
    SDL_PushEvent(&event);
    step();
  }
};

inline SDL_Event WindowEvent(Uint8 kind) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = kind;
  return e;
}

inline SDL_Event Key(SDL_Keycode key, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  return e;
}

inline SDL_Event MouseButton(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

inline SDL_Event PadButton(Uint8 button, bool down, SDL_JoystickID pad = 0) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = button;
  e.cbutton.which = pad;
  e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

inline SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

}  // namespace velmora::test
