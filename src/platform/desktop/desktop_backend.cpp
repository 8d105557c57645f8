#include "platform/desktop/desktop_backend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <dlfcn.h>
#include <link.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>
#include <strings.h>
#include <thread>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/desktop/frame_cap.h"
#include "platform/desktop/gl_frame_source.h"
#include "platform/desktop/mixer_audio.h"
#include "platform/desktop/window_icon.h"
#include "platform/services/clipboard.h"
#include "platform/services/log_file.h"
#include "platform/core/screen.h"
#include "platform/automation/screen_capture.h"

namespace platform {

namespace {

constexpr int kSleepPollMs = 250;

int64_t nowNs() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

// Unlike the steady clock, this one counts the time the machine spent suspended.
int64_t wallNs() {
  timespec ts{};
  clock_gettime(CLOCK_BOOTTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

bool isLandscape(ScreenOrientation o) {
  return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}

bool set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// SDL falls back to a driver that shows nothing when there is no display; that is only
// wanted when asked for by name (tests, picture checks).
bool invisibleDriver(const char* driver) {
  if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) return false;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return !asked || strcasecmp(asked, driver) != 0;
}

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_LEAK_CHECKED 1
#endif
#endif

// Mesa's DRI driver leaves allocations behind when it is unloaded at SDL_Quit; unmapped, they
// look like leaks of ours to the leak checker. Sanitizer builds keep the driver loaded.
void keepGlDriverLoaded() {
#ifdef VELMORA_LEAK_CHECKED
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        std::string_view name = info->dlpi_name ? info->dlpi_name : "";
        if (name.ends_with("_dri.so")) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}

}  // namespace

std::unique_ptr<DesktopBackend> DesktopBackend::open(const WindowOptions& options, std::string& error) {
  std::unique_ptr<DesktopBackend> backend(new DesktopBackend());
  if (!backend->create(options, error)) return nullptr;
  return backend;
}

bool DesktopBackend::create(const WindowOptions& options, std::string& error) {
  const char* kHint = "; use --headless to run without a window";
  // Without a display SDL would probe every driver (and some print their own complaints);
  // one plain line says it better. A driver asked for by name is always tried.
  if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
    error = std::string("cannot open a window: no display found (DISPLAY and WAYLAND_DISPLAY are unset)") + kHint;
    return false;
  }
  // Touches arrive as finger events; the mouse copies SDL makes of them would press twice.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // The window's X11 class and Wayland app id are the desktop file's name, so that docks and
  // task bars match the window to its entry and icon. This SDL reads them from the
  // environment at video start-up; a value the user set stays.
  setenv("SDL_VIDEO_X11_WMCLASS", VELMORA_APP_ID, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", VELMORA_APP_ID, 0);
#ifdef SDL_HINT_APP_ID
  SDL_SetHint(SDL_HINT_APP_ID, VELMORA_APP_ID);
#endif
  SDL_SetHint(SDL_HINT_APP_NAME, "Velmora");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot open a window (") + SDL_GetError() + ")" + kHint;
    SDL_Quit();
    return false;
  }
  sdlStarted_ = true;
  if (invisibleDriver(SDL_GetCurrentVideoDriver())) {
    error = std::string("cannot open a window: no usable display (only SDL's invisible \"") +
            SDL_GetCurrentVideoDriver() + "\" driver works)" + kHint;
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    Log::warning(std::string("controllers unavailable: ") + SDL_GetError());

  WindowSize size = InitialWindowSize(options);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::string why;
  for (bool es : {false, true}) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                               size.height, flags);
    if (!window_) {
      why = SDL_GetError();
      continue;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_) break;
    why = SDL_GetError();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (!window_) {
    error = "cannot create an OpenGL 3.3 or OpenGL ES 3.0 window (" + why + ")" + kHint;
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  keepGlDriverLoaded();
  SDL_StopTextInput();  // no typing in the game: keep input methods from popping up
  SetWindowIcon(window_);
  std::string glError;
  if (!renderer_->init(glError)) {
    error = "cannot draw in the window: " + glError + kHint;
    return false;
  }
  auto glText = [](GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string("unknown");
  };
  noteInLogFile(std::string("video driver: ") + SDL_GetCurrentVideoDriver());
  noteInLogFile("GL renderer: " + glText(GL_RENDERER) + "; vendor: " + glText(GL_VENDOR) +
                "; version: " + glText(GL_VERSION));
  lastLandscape_ = options.landscape;
  title_ = options.title;
  frameCapOption_ = options.frameCap;
  return true;
}

DesktopBackend::~DesktopBackend() {
  Clipboard::setWriter({});
  controllers_.reset();
  if (context_) {
    SDL_GL_MakeCurrent(window_, context_);
    renderer_.reset();  // its GL objects go while their context is current
    SDL_GL_DeleteContext(context_);
  }
  renderer_.reset();
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_Quit();
}

void DesktopBackend::install(Engine& engine) {
  engine_ = &engine;
  // Read here, once the data directory (and so the preference store) is settled.
  frameCap_ = frameCapOption_ >= 0 ? frameCapOption_ : StoredFrameCap();
  if (frameCap_ > 0) Log::line("frames capped at " + std::to_string(frameCap_) + " per second");
  updateRefreshRate();
  lastLandscape_ = isLandscape(Screen::shownOrientation());
  followOrientation();
  updateScreenSize();
  AudioSystem::of(engine).setBackend(std::make_unique<MixerAudio>(controllers_.get()));
  ScreenCapture::of(engine).setSource(std::make_unique<GlFrameSource>(*this, engine));
  Clipboard::setWriter([](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
}

WindowSize DesktopBackend::windowSize() const {
  WindowSize s;
  SDL_GetWindowSize(window_, &s.width, &s.height);
  return s;
}

WindowSize DesktopBackend::drawableSize() const {
  WindowSize s;
  SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
  return s;
}

bool DesktopBackend::isFullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void DesktopBackend::toggleFullscreen() {
  if (SDL_SetWindowFullscreen(window_, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    Log::warning(std::string("cannot switch fullscreen: ") + SDL_GetError());
  updateScreenSize();
}

void DesktopBackend::updateRefreshRate() {
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(window_);
  // An unknown rate (0) becomes the screen service's 60.
  Screen::setRefreshRate(SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 ? mode.refresh_rate : 0);
}

void DesktopBackend::updateScreenSize() {
  WindowSize px = drawableSize();
  if (px.width <= 0 || px.height <= 0) return;  // minimised on some systems: keep the last size
  Screen::setResolution(px.width, px.height);
  // A window turned by hand is the device turned, where the game lets the screen follow; the
  // window then has the shape the screen turns to already, so there is nothing to follow.
  if (Screen::orientation() == ScreenOrientation::AutoRotation && px.width != px.height) {
    Screen::setDeviceOrientation(px.width > px.height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait);
    lastLandscape_ = isLandscape(Screen::shownOrientation());
  }
}

void DesktopBackend::followOrientation() {
  bool landscape = isLandscape(Screen::shownOrientation());
  if (landscape == lastLandscape_) return;
  lastLandscape_ = landscape;
  // Fullscreen and maximised windows keep the display's shape; the game lays itself out in it.
  if (!isFullscreen() && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED)) {
    WindowSize now = windowSize();
    WindowSize turned = TurnedWindowSize(now, landscape);
    if (turned != now) SDL_SetWindowSize(window_, turned.width, turned.height);
  }
  updateScreenSize();
}

Vector2 DesktopBackend::toPixels(float x, float y) const {
  ScreenPoint p = WindowPointToPixels(x, y, windowSize(), drawableSize());
  return {p.x, p.y};
}

double DesktopBackend::frameBudget() const {
  if (!engine_) return 0;
  // No rate asked for (the loading scene, before the graphics setting is read): the display's
  // rate, by the clock too, since a swap interval can be accepted and still not wait (the
  // offscreen driver); under real vsync the swap has already waited and the clock adds nothing.
  return 1.0 / CappedFrameRate(engine_->time().targetFrameRate, frameCap_, Screen::currentRefreshRate());
}

void DesktopBackend::sleepWhilePaused() {
  AutoPause& pause = AutoPause::of(*engine_);
  while (asleep_ && pause.paused() && !quitting_) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, kSleepPollMs)) handleEvent(*engine_, event);
    // A window still on screen shows the paused game, not whatever covered it last.
    if (exposed_ && !minimised_) present(*engine_);
    exposed_ = false;
  }
  asleep_ = false;
  // Time stood still while asleep: the next frame is an ordinary one.
  lastFrameNs_ = nowNs() - static_cast<int64_t>(1e9 / 60);
  deadlineNs_ = lastFrameNs_;
  lastWallNs_ = wallNs();
}

double DesktopBackend::frameSeconds() {
  if (asleep_ && engine_) sleepWhilePaused();
  if (engine_) {
    const int64_t wall = wallNs();
    const double gap = lastWallNs_ != 0 ? static_cast<double>(wall - lastWallNs_) * 1e-9 : 0.0;
    lastWallNs_ = wall;
    if (AutoPause::isSleepGap(gap)) {
      noticeFrameGap(*engine_, gap);
      lastFrameNs_ = nowNs() - static_cast<int64_t>(1e9 / 60);  // the sleep is no frame time
      deadlineNs_ = lastFrameNs_;
    }
  }
  int64_t now = nowNs();
  if (lastFrameNs_ == 0) {
    lastFrameNs_ = deadlineNs_ = now;
    return 1.0 / 60.0;
  }
  double budget = frameBudget();
  if (budget > 0) {
    deadlineNs_ += static_cast<int64_t>(budget * 1e9);
    if (deadlineNs_ > now) {
      std::this_thread::sleep_for(std::chrono::nanoseconds(deadlineNs_ - now));
      now = nowNs();
    } else if (now - deadlineNs_ > static_cast<int64_t>(budget * 1e9)) {
      deadlineNs_ = now;  // fell behind by a whole frame: do not catch up in a burst
    }
  } else {
    deadlineNs_ = now;
  }
  // Whole microseconds, no finer than any frame is felt: a run's recording keeps each frame's
  // time in a byte or two.
  const double seconds = static_cast<double>((now - lastFrameNs_ + 500) / 1000) * 1e-6;
  lastFrameNs_ = now;
  return seconds;
}

MixerAudio* DesktopBackend::mixer() const {
  return engine_ ? dynamic_cast<MixerAudio*>(&AudioSystem::of(*engine_).backend()) : nullptr;
}

void DesktopBackend::suspendSound(bool suspended) {
  if (MixerAudio* m = mixer()) m->setSuspended(suspended);
}

void DesktopBackend::applyPacing() {
  int wanted = engine_ && engine_->time().vSyncCount > 0 ? 1 : 0;
  if (wanted == swapInterval_) return;
  if (SDL_GL_SetSwapInterval(wanted) != 0 && wanted) Log::line("vsync unavailable; pacing by the clock only");
  swapInterval_ = wanted;
}

void DesktopBackend::present(Engine& engine) {
  applyPacing();
  if (minimised_) return;
  WindowSize px = drawableSize();
  SDL_GL_MakeCurrent(window_, context_);
  renderer_->draw(engine, px.width, px.height);
  SDL_GL_SwapWindow(window_);
  // Under vsync a driver may queue whole frames behind the swap, each one more frame between
  // a press and the picture of it: waiting here keeps the next frame's events for the next
  // picture shown.
  if (swapInterval_ == 1) glFinish();
}

bool DesktopBackend::drawAndRead(Engine& engine, std::vector<uint8_t>& rgba, WindowSize& size) {
  size = drawableSize();
  if (size.width <= 0 || size.height <= 0) return false;
  SDL_GL_MakeCurrent(window_, context_);
  renderer_->draw(engine, size.width, size.height);
  renderer_->readPixels(size.width, size.height, rgba);
  return rgba.size() == static_cast<size_t>(size.width) * static_cast<size_t>(size.height) * 4;
}

}  // namespace platform
