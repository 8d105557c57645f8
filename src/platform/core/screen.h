#pragma once
// The display as the game sees it: size in pixels, refresh rate and orientation.
//
// The display has a natural size, the size held upright in portrait (headless default
// 1080 x 1920 at 60 Hz). width()/height() follow the orientation shown, the way a phone
// turns its screen: portrait and portrait-upside-down give the natural size, the two
// landscape orientations swap width and height.
//
// setOrientation with a fixed orientation shows it at once. With AutoRotation the screen
// follows the device (setDeviceOrientation, from the backend or a test) among the allowed
// orientations; when the one shown stops being allowed it moves to the first allowed of
// portrait, landscape-left, landscape-right, portrait-upside-down. With none allowed it stays.
//
// Backends set the real size and rate (setNativeSize or, after a window resize,
// setResolution) and watch revision() to learn that the game turned the screen.
// Main thread only.

namespace platform {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class Screen {
 public:
  static int width();
  static int height();
  static int currentRefreshRate();  // Hz

  static ScreenOrientation orientation();         // as asked (may be AutoRotation)
  static ScreenOrientation shownOrientation();    // never AutoRotation
  static void setOrientation(ScreenOrientation orientation);

  static bool autorotateToPortrait();
  static bool autorotateToPortraitUpsideDown();
  static bool autorotateToLandscapeLeft();
  static bool autorotateToLandscapeRight();
  static void setAutorotateToPortrait(bool allowed);
  static void setAutorotateToPortraitUpsideDown(bool allowed);
  static void setAutorotateToLandscapeLeft(bool allowed);
  static void setAutorotateToLandscapeRight(bool allowed);

  // --- from the backends and tests ----------------------------------------------------
  static void setNativeSize(int width, int height);  // upright, in pixels; values below 1 become 1
  static void setResolution(int width, int height);  // as shown now (a resized window)
  static void setRefreshRate(int hz);                // values below 1 become 60
  static void setDeviceOrientation(ScreenOrientation orientation);  // AutoRotation is ignored
  // Changes whenever the size or the orientation shown changes.
  static unsigned revision();
  static void reset();  // the headless defaults, everything allowed, portrait shown
};

}  // namespace platform
