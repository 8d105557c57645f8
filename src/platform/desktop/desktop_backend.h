#pragma once
// The desktop backend: an SDL2 window with an OpenGL 3.3 core context (GLES 3.0 where a core
// context cannot be made), its events as the phone's input, focus, pause and quit, the sound
// device and controller rumble, and frame pacing by the engine's target rate and vsync.
//
//   std::string error;
//   auto backend = DesktopBackend::open(options, error);   // null: error says why, one line
//   DesktopBackend* window = backend.get();
//   Engine engine(std::move(backend));
//   window->install(engine);   // screen size, sound, screen capture
//
// Sizes: the window is measured in points, the frame in pixels (more on a HiDPI display).
// The screen service gets the pixel size; pointer and touch positions are turned into pixels
// with the origin at the bottom left, as the input service wants them.
//
// Sections: desktop_backend.cpp (window, context, pacing, drawing), desktop_events.cpp (events
// to input and application state).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/math.h"
#include "platform/desktop/controllers.h"
#include "platform/desktop/render/gl_renderer.h"
#include "platform/desktop/window_options.h"
#include "platform/services/auto_pause.h"
#include "platform/core/screen.h"

struct SDL_Window;
union SDL_Event;

namespace platform {

class MixerAudio;

class DesktopBackend final : public Backend {
 public:
  // Opens the window and its GL context. Null, with a one-line reason, when there is no
  // display (or only SDL's offscreen driver without SDL_VIDEODRIVER asking for it) or no
  // usable GL.
  static std::unique_ptr<DesktopBackend> open(const WindowOptions& options, std::string& error);
  ~DesktopBackend() override;
  DesktopBackend(const DesktopBackend&) = delete;
  DesktopBackend& operator=(const DesktopBackend&) = delete;

  // Hooks the engine's services to this window: screen size and refresh rate, the sound
  // device, the screen capture of the real frame, the clipboard.
  void install(Engine& engine);

  double frameSeconds() override;
  void pollEvents(Engine& engine) override;
  void present(Engine& engine) override;
  bool isHeadless() const override { return false; }

  // One event as pollEvents handles it (tests push synthesised ones through SDL's queue).
  void handleEvent(Engine& engine, const SDL_Event& event);

  WindowSize windowSize() const;    // points
  WindowSize drawableSize() const;  // pixels
  bool isFullscreen() const;
  void toggleFullscreen();
  Controllers& controllers() { return *controllers_; }
  SDL_Window* sdlWindow() const { return window_; }
  // Draws the current state of the scene and reads it back, RGBA top row first.
  bool drawAndRead(Engine& engine, std::vector<uint8_t>& rgba, WindowSize& size);
  // The swap interval in use (0 or 1) and the wait between frames in seconds (0: none).
  // A minimised window runs no frames at all (after the one that tells the game it is
  // paused) until it is restored or closed, like a phone app in the background.
  // Focus loss, a lost controller and a machine that slept pause a run the same way (see
  // platform/services/auto_pause.h); frames resume when the pause ends.
  int swapInterval() const { return swapInterval_; }
  bool asleep() const { return asleep_; }  // the next frame waits for the pause to end
  // A wall-clock gap between frames, in seconds (frameSeconds measures its own; tests call it).
  void noticeFrameGap(Engine& engine, double wallSeconds);
  double frameBudget() const;
  int frameCap() const { return frameCap_; }  // 0: none (set by install)

 private:
  DesktopBackend() = default;
  bool create(const WindowOptions& options, std::string& error);
  void updateScreenSize();
  void updateRefreshRate();
  void followOrientation();
  void applyPacing();
  void sleepWhilePaused();
  void interrupt(Engine& engine, Interruption cause);
  void resumed();
  void pressed(Engine& engine);
  void suspendSound(bool suspended);
  MixerAudio* mixer() const;  // the sound device in use, if it is the mixer
  Vector2 toPixels(float x, float y) const;  // window points, top-left origin
  void stickMoved(Engine& engine, int axis, float value);
  void releaseAll(Engine& engine);
  int fingerIndex(int64_t finger, bool create);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool sdlStarted_ = false;
  // Ended before the context and SDL itself, in the destructor.
  std::unique_ptr<GlRenderer> renderer_ = std::make_unique<GlRenderer>();
  std::unique_ptr<Controllers> controllers_ = std::make_unique<Controllers>();
  std::map<int64_t, int> fingers_;    // SDL finger id -> the game's small finger id
  Vector2 mouse_{0, 0};               // the real cursor, in screen pixels
  int stick_[2] = {0, 0};             // the left stick as a d-pad: -1, 0 or 1 on x and y
  ScreenOrientation lastShown_ = ScreenOrientation::Portrait;
  bool lastLandscape_ = false;
  int swapInterval_ = -1;
  Engine* engine_ = nullptr;          // set by install
  int64_t deadlineNs_ = 0;            // when the next frame may begin
  int64_t lastFrameNs_ = 0;
  int64_t lastWallNs_ = 0;  // boot-time clock: it runs on while the machine is suspended
  std::string title_;
  bool exposed_ = false;    // the window needs its picture again while no frames run
  bool minimised_ = false;
  bool asleep_ = false;    // paused and the game told: frames wait for the pause to end
  bool quitting_ = false;
  int frameCapOption_ = -1;
  int frameCap_ = 0;
};

}  // namespace platform
