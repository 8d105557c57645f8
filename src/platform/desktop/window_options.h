#pragma once
// How the desktop window opens: its size follows the orientation unless a size is given.
//   portrait 540 x 960, landscape 960 x 540 (window points; HiDPI displays draw more pixels).

#include <string>
#include <string_view>

namespace platform {

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

struct WindowOptions {
  bool landscape = false;   // the orientation shown at launch
  WindowSize size;          // {0, 0}: the orientation's default
  bool fullscreen = false;  // borderless, the desktop's own mode
  std::string title = "Velmora";
  int frameCap = -1;        // frames per second (30, 40, 60); 0: none; -1: the stored preference
};

// The size the window opens at for these options.
WindowSize InitialWindowSize(const WindowOptions& options);

// "WxH" with 1 <= W, H <= 16384, e.g. "720x1280". False with a reason otherwise.
bool ParseWindowSize(std::string_view text, WindowSize& size, std::string& error);

// The window size to show after the game turns the screen: a portrait window for a portrait
// orientation, a landscape one for landscape. A square or already matching size stays.
WindowSize TurnedWindowSize(WindowSize current, bool landscape);

// A point in the window (points, origin at the top left) as a screen position: pixels of the
// drawable, origin at the bottom left, y up. On a HiDPI display one point is several pixels.
struct ScreenPoint {
  float x = 0;
  float y = 0;
};
ScreenPoint WindowPointToPixels(float x, float y, WindowSize window, WindowSize drawable);

}  // namespace platform
