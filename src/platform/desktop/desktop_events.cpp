// The window's events as the phone's: pointer, touches and back key into the input service,
// keys and controller buttons by their SDL names (the left stick as the d-pad); focus,
// minimise and close into the application's focus, pause and quit.

#include <SDL.h>

#include <cstdlib>
#include <optional>

#include "platform/core/engine.h"
#include "platform/desktop/desktop_backend.h"
#include "platform/desktop/mixer_audio.h"
#include "platform/services/auto_pause.h"
#include "platform/input/input.h"
#include "platform/input/keys.h"
#include "platform/services/application.h"

namespace platform {

namespace {
// How far the stick leans before it counts as a d-pad press, and back before it lets go.
constexpr float kStickPress = 0.5f;
constexpr float kStickRelease = 0.3f;

std::optional<Key> KeyOf(SDL_Keycode sym) { return KeyFromName(SDL_GetKeyName(sym)); }
std::optional<PadButton> PadButtonOf(Uint8 button) {
  const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
  return name ? PadButtonFromName(name) : std::nullopt;
}
}  // namespace

void DesktopBackend::pollEvents(Engine& engine) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handleEvent(engine, event);
  followOrientation();
  // The pause reaches the game in this frame; from the next one on there is nothing to run.
  asleep_ = AutoPause::of(engine).paused();
}

void DesktopBackend::interrupt(Engine& engine, Interruption cause) {
  releaseAll(engine);
  if (!AutoPause::of(engine).interrupt(cause)) return;
  suspendSound(true);
  // A frozen picture in a window that still shows needs a word on how to go on.
  if (cause != Interruption::Minimised && cause != Interruption::FocusLost)
    SDL_SetWindowTitle(window_, (title_ + " - paused (press to go on)").c_str());
}

void DesktopBackend::resumed() {
  suspendSound(false);
  SDL_SetWindowTitle(window_, title_.c_str());
}

void DesktopBackend::noticeFrameGap(Engine& engine, double wallSeconds) {
  if (AutoPause::isSleepGap(wallSeconds)) interrupt(engine, Interruption::Slept);
}

// The flight input went down: a pause that waits for the player ends.
void DesktopBackend::pressed(Engine& engine) {
  if (AutoPause::of(engine).press()) resumed();
}

// Focus went elsewhere: nothing stays pressed behind the player's back.
void DesktopBackend::releaseAll(Engine& engine) {
  InputState& in = InputState::of(engine);
  in.releaseAll();
  fingers_.clear();
  stick_[0] = stick_[1] = 0;
}

// The left stick moves the focus as the d-pad does: one press each time it leans past the
// threshold, let go when it comes back near the middle.
void DesktopBackend::stickMoved(Engine& engine, int axis, float value) {
  InputState& in = InputState::of(engine);
  int& dir = stick_[axis];
  const int now = value > kStickPress ? 1 : value < -kStickPress ? -1 : std::abs(value) < kStickRelease ? 0 : dir;
  if (now == dir) return;
  // SDL's y axis points down.
  auto button = [axis](int d) {
    if (axis == 0) return d > 0 ? PadButton::DPadRight : PadButton::DPadLeft;
    return d > 0 ? PadButton::DPadDown : PadButton::DPadUp;
  };
  if (dir != 0) in.padButton(button(dir), false);
  if (now != 0) {
    pressed(engine);
    in.padButton(button(now), true);
  }
  dir = now;
}

int DesktopBackend::fingerIndex(int64_t finger, bool create) {
  if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
  if (!create) return -1;
  // The lowest id not in use, as a phone numbers its fingers.
  auto used = [&](int n) {
    for (const auto& [sdlId, id] : fingers_)
      if (id == n) return true;
    return false;
  };
  int id = 0;
  while (used(id)) ++id;
  fingers_[finger] = id;
  return id;
}

void DesktopBackend::handleEvent(Engine& engine, const SDL_Event& e) {
  InputState& in = InputState::of(engine);
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      quitting_ = true;
      Application::notifyQuit();
      break;
    case SDL_APP_WILLENTERBACKGROUND: interrupt(engine, Interruption::Minimised); break;
    case SDL_APP_DIDENTERFOREGROUND:
      if (!minimised_ && AutoPause::of(engine).clear(Interruption::Minimised)) resumed();
      break;

    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          Application::notifyFocus(true);
          if (AutoPause::of(engine).clear(Interruption::FocusLost)) resumed();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          Application::notifyFocus(false);
          interrupt(engine, Interruption::FocusLost);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          minimised_ = true;
          interrupt(engine, Interruption::Minimised);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          if (minimised_) {
            minimised_ = false;
            if (AutoPause::of(engine).clear(Interruption::Minimised)) resumed();
          }
          break;
        case SDL_WINDOWEVENT_EXPOSED: exposed_ = true; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: updateScreenSize(); break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: updateRefreshRate(); break;
        default: break;
      }
      break;

    case SDL_KEYDOWN:
      if (e.key.repeat) break;
      switch (e.key.keysym.sym) {
        case SDLK_AC_BACK: in.backKey(); break;
        case SDLK_F11: toggleFullscreen(); break;
        case SDLK_F3: renderer_->toggleOverlay(); break;
        default:
          if (auto key = KeyOf(e.key.keysym.sym)) {
            pressed(engine);
            in.keyDown(*key);
          }
          break;
      }
      break;
    case SDL_KEYUP:
      if (auto key = KeyOf(e.key.keysym.sym)) in.keyUp(*key);
      break;

    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // the finger events carry it
      mouse_ = toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      in.mouseMove(mouse_);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      mouse_ = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      in.mouseMove(mouse_);
      // Keys and controller buttons never press the pointer: where the idle cursor happens to
      // be, they would press the interface under it instead of flying or of the focused button.
      if (e.button.button == SDL_BUTTON_LEFT) {
        if (down) pressed(engine);
        in.mouseButton(0, down);
      }
      else if (e.button.button == SDL_BUTTON_RIGHT) in.mouseButton(1, down);
      else if (e.button.button == SDL_BUTTON_MIDDLE) in.mouseButton(2, down);
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // Touchpads send fractions of a notch. A "natural scrolling" setting arrives already
      // applied (flipped), which is the way that player wants the content to move.
      in.mouseWheel(Vector2(e.wheel.preciseX, e.wheel.preciseY));
      break;
    }

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the window.
      WindowSize w = windowSize();
      Vector2 at = toPixels(e.tfinger.x * static_cast<float>(w.width), e.tfinger.y * static_cast<float>(w.height));
      int id = fingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) break;  // a finger that was down before focus came back
      if (e.type == SDL_FINGERDOWN) {
        pressed(engine);
        in.touchDown(id, at);
      } else if (e.type == SDL_FINGERMOTION) {
        in.touchMove(id, at);
      } else {
        in.touchMove(id, at);
        in.touchUp(id);
        fingers_.erase(e.tfinger.fingerId);
      }
      break;
    }

    case SDL_AUDIODEVICEREMOVED:
      if (MixerAudio* m = mixer()) m->deviceRemoved(e.adevice.iscapture != 0);
      break;
    case SDL_AUDIODEVICEADDED:
      if (MixerAudio* m = mixer()) m->deviceAdded(e.adevice.iscapture != 0);
      break;

    case SDL_CONTROLLERDEVICEADDED: controllers_->add(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // Every hold goes with it, not only the pad's: the player's hands are elsewhere now.
      if (controllers_->remove(e.cdevice.which)) {
        interrupt(engine, Interruption::ControllerLost);
      } else {
        for (int b = 0; b < kPadButtonCount; ++b) in.padButton(static_cast<PadButton>(b), false);
        stick_[0] = stick_[1] = 0;
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      if (auto button = PadButtonOf(e.cbutton.button)) {
        if (down) pressed(engine);
        in.padButton(*button, down);
      }
      break;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        stickMoved(engine, e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : 1, static_cast<float>(e.caxis.value) / 32767.0f);
      break;
    default: break;
  }
}

}  // namespace platform
