// The window's size per option, the screen service following it, the game turning the
// screen, fullscreen, frame pacing and the error without a display.

#include <chrono>

#include "desktop_fixture.h"
#include "platform/desktop/window_options.h"
#include "platform/services/clipboard.h"
#include "platform/core/screen.h"

namespace velmora::test {
namespace {

using platform::ScreenOrientation;
using platform::WindowOptions;
using platform::WindowSize;

TEST(WindowOptions, SizeFollowsOrientationUnlessGiven) {
  struct Case {
    const char* name;
    WindowOptions options;
    WindowSize expected;
  };
  const Case cases[] = {
      {"portrait", {}, {540, 960}},
      {"landscape", {.landscape = true}, {960, 540}},
      {"given size wins", {.landscape = true, .size = {300, 200}}, {300, 200}},
      {"half a size is none", {.size = {300, 0}}, {540, 960}},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::InitialWindowSize(c.options), c.expected) << c.name;
}

TEST(WindowOptions, ParsesWidthByHeight) {
  const std::pair<const char*, WindowSize> good[] = {{"720x1280", {720, 1280}}, {"1X1", {1, 1}}, {"16384x16384", {16384, 16384}}};
  for (const auto& [text, size] : good) {
    WindowSize parsed;
    std::string error;
    EXPECT_TRUE(platform::ParseWindowSize(text, parsed, error)) << text;
    EXPECT_EQ(parsed, size) << text;
  }
  for (const char* text : {"", "720", "x1280", "720x", "0x100", "100x-5", "720x1280x3", "16385x100", " 720x1280", "7e2x100"}) {
    WindowSize parsed{7, 7};
    std::string error;
    EXPECT_FALSE(platform::ParseWindowSize(text, parsed, error)) << '"' << text << '"';
    EXPECT_EQ(parsed, (WindowSize{7, 7})) << "unchanged on error: " << text;
    EXPECT_NE(error.find("WIDTHxHEIGHT"), std::string::npos) << text;
  }
}

TEST(WindowOptions, TurnedSizeMatchesTheOrientation) {
  EXPECT_EQ(platform::TurnedWindowSize({540, 960}, true), (WindowSize{960, 540}));
  EXPECT_EQ(platform::TurnedWindowSize({960, 540}, false), (WindowSize{540, 960}));
  EXPECT_EQ(platform::TurnedWindowSize({960, 540}, true), (WindowSize{960, 540}));
  EXPECT_EQ(platform::TurnedWindowSize({600, 600}, true), (WindowSize{600, 600}));
}

TEST(WindowOptions, WindowPointsBecomePixelsFromTheBottomLeft) {
  struct Case {
    const char* name;
    float x, y;
    WindowSize window, drawable;
    float px, py;
  };
  const Case cases[] = {
      {"top left", 0, 0, {540, 960}, {540, 960}, 0, 960},
      {"bottom right", 540, 960, {540, 960}, {540, 960}, 540, 0},
      {"HiDPI doubles", 100, 60, {540, 960}, {1080, 1920}, 200, 1800},
      {"uneven scale", 10, 10, {100, 200}, {150, 400}, 15, 380},
      {"no window yet", 5, 5, {0, 0}, {0, 0}, 5, -5},
  };
  for (const Case& c : cases) {
    platform::ScreenPoint p = platform::WindowPointToPixels(c.x, c.y, c.window, c.drawable);
    EXPECT_FLOAT_EQ(p.x, c.px) << c.name;
    EXPECT_FLOAT_EQ(p.y, c.py) << c.name;
  }
}

TEST(DesktopWindow, OpensAtTheOptionsSizeAndTheScreenReportsItsPixels) {
  struct Case {
    const char* name;
    WindowOptions options;
    bool landscapeShown;
    WindowSize window;
  };
  const Case cases[] = {
      {"portrait", {}, false, {540, 960}},
      {"landscape", {.landscape = true}, true, {960, 540}},
      {"given", {.size = {320, 480}}, false, {320, 480}},
  };
  for (const Case& c : cases) {
    platform::Screen::reset();
    if (c.landscapeShown) platform::Screen::setOrientation(ScreenOrientation::LandscapeLeft);
    OffscreenDrivers drivers;
    std::string error;
    auto backend = platform::DesktopBackend::open(c.options, error);
    ASSERT_TRUE(backend) << c.name << ": " << error;
    platform::Engine engine(std::move(backend));
    auto& window = static_cast<platform::DesktopBackend&>(engine.backend());
    window.install(engine);
    EXPECT_EQ(window.windowSize(), c.window) << c.name;
    WindowSize px = window.drawableSize();
    EXPECT_EQ(platform::Screen::width(), px.width) << c.name;
    EXPECT_EQ(platform::Screen::height(), px.height) << c.name;
    EXPECT_FALSE(window.isHeadless());
    EXPECT_GE(platform::Screen::currentRefreshRate(), 1);
  }
  platform::Screen::reset();
}

TEST(DesktopWindow, TurnsWithTheGamesOrientation) {
  Desktop d;
  ASSERT_TRUE(d.ok());
  platform::Screen::setOrientation(ScreenOrientation::LandscapeLeft);
  d.step();
  EXPECT_EQ(d.window->windowSize(), (WindowSize{960, 540}));
  EXPECT_EQ(platform::Screen::width(), 960);
  EXPECT_EQ(platform::Screen::height(), 540);

  // The game's landscape setting: automatic rotation between the two landscape sides.
  platform::Screen::setAutorotateToPortrait(false);
  platform::Screen::setAutorotateToPortraitUpsideDown(false);
  platform::Screen::setOrientation(ScreenOrientation::AutoRotation);
  d.step(2);
  EXPECT_EQ(d.window->windowSize(), (WindowSize{960, 540})) << "already landscape";

  platform::Screen::setOrientation(ScreenOrientation::Portrait);
  d.step();
  EXPECT_EQ(d.window->windowSize(), (WindowSize{540, 960}));
  EXPECT_EQ(platform::Screen::width(), 540);
  EXPECT_EQ(platform::Screen::height(), 960);
}

TEST(DesktopWindow, ResizedWindowIsTheScreensNewSize) {
  Desktop d;
  ASSERT_TRUE(d.ok());
  SDL_SetWindowSize(d.window->sdlWindow(), 600, 800);
  d.step();  // SDL reports the resize as an event
  EXPECT_EQ(platform::Screen::width(), 600);
  EXPECT_EQ(platform::Screen::height(), 800);
  EXPECT_EQ(d.window->windowSize(), (WindowSize{600, 800})) << "a hand-made size is kept";
}

TEST(DesktopWindow, F11TogglesFullscreen) {
  for (bool startFullscreen : {false, true}) {
    Desktop d(WindowOptions{.fullscreen = startFullscreen});
    ASSERT_TRUE(d.ok());
    ASSERT_EQ(d.window->isFullscreen(), startFullscreen);
    d.send(Key(SDLK_F11, true));
    EXPECT_NE(d.window->isFullscreen(), startFullscreen);
    d.send(Key(SDLK_F11, false));
    d.send(Key(SDLK_F11, true));
    EXPECT_EQ(d.window->isFullscreen(), startFullscreen);
    WindowSize px = d.window->drawableSize();
    EXPECT_EQ(platform::Screen::width() * platform::Screen::height(), px.width * px.height) << "the screen follows";
  }
}

TEST(DesktopWindow, PacingFollowsTheTargetRateAndVsyncLive) {
  Desktop d;
  ASSERT_TRUE(d.ok());
  struct Case {
    const char* name;
    int fps, vsync;
    double budget;
    int interval;
  };
  const Case cases[] = {
      {"low graphics", 30, 1, 1.0 / 30, 1},
      {"high graphics", 60, 0, 1.0 / 60, 0},
      // No rate asked for: the display's rate, so the loop never spins.
      {"unlimited with vsync", -1, 1, 1.0 / platform::Screen::currentRefreshRate(), 1},
      {"unlimited without vsync", -1, 0, 1.0 / platform::Screen::currentRefreshRate(), 0},
  };
  for (const Case& c : cases) {
    platform::Application::setTargetFrameRate(c.fps);
    platform::Application::setVSyncCount(c.vsync);
    d.step();
    EXPECT_DOUBLE_EQ(d.window->frameBudget(), c.budget) << c.name;
    EXPECT_EQ(d.window->swapInterval(), c.interval) << c.name;
  }
}

TEST(DesktopWindow, MinimisedWindowRunsNoFramesUntilRestoredOrClosed) {
  Desktop d;
  ASSERT_TRUE(d.ok());
  d.send(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_TRUE(platform::Application::isPaused()) << "the game hears of it in the frame of the event";
  const uint64_t frames = d.engine->time().frameCount;
  // The next frame begins only once the restore is read, and time has not run on meanwhile.
  SDL_Event restored = WindowEvent(SDL_WINDOWEVENT_RESTORED);
  SDL_PushEvent(&restored);
  const auto start = std::chrono::steady_clock::now();
  d.engine->step();
  const double stepSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_FALSE(platform::Application::isPaused());
  EXPECT_EQ(d.engine->time().frameCount, frames + 1);
  // One ordinary frame from the restore on, however slow the machine.
  EXPECT_LE(d.engine->time().unscaledDeltaTime, 1.0 / 60 + stepSeconds + 1e-6);

  d.send(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(d.engine->run(), 0) << "closing a minimised window ends the loop";
  EXPECT_TRUE(d.engine->quitRequested());
}

TEST(DesktopWindow, NoDisplayIsOneLineThatSuggestsHeadless) {
  struct Case {
    const char* name;
    std::optional<std::string> driver, display, wayland;
  };
  const Case cases[] = {
      {"unknown driver", "no-such-driver", std::nullopt, std::nullopt},
      {"no display at all", std::nullopt, std::nullopt, std::nullopt},
      {"empty display", std::nullopt, "", std::nullopt},
  };
  for (const Case& c : cases) {
    ScopedEnv driver("SDL_VIDEODRIVER", c.driver), display("DISPLAY", c.display), wayland("WAYLAND_DISPLAY", c.wayland);
    std::string error;
    EXPECT_EQ(platform::DesktopBackend::open({}, error), nullptr) << c.name;
    EXPECT_NE(error.find("--headless"), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
  }
}

TEST(DesktopWindow, CopiedTextReachesTheSystemClipboardWhileTheWindowLives) {
  {
    Desktop d;
    ASSERT_TRUE(d.ok());
    EXPECT_TRUE(platform::Clipboard::setText("I scored 57.3 in RUVO!"));
    char* held = SDL_GetClipboardText();
    EXPECT_STREQ(held, "I scored 57.3 in RUVO!");
    SDL_free(held);
  }
  // The window is gone: the text is only kept again, and nothing calls into a closed SDL.
  EXPECT_TRUE(platform::Clipboard::setText("after"));
  EXPECT_EQ(platform::Clipboard::lastText(), "after");
}

}  // namespace
}  // namespace velmora::test
