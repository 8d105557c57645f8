#include "platform/core/screen.h"

#include <algorithm>

namespace platform {

namespace {

constexpr int kDefaultWidth = 1080;
constexpr int kDefaultHeight = 1920;
constexpr int kDefaultRefreshRate = 60;

struct ScreenState {
  int nativeWidth = kDefaultWidth;
  int nativeHeight = kDefaultHeight;
  int refreshRate = kDefaultRefreshRate;
  ScreenOrientation requested = ScreenOrientation::Portrait;
  ScreenOrientation shown = ScreenOrientation::Portrait;
  ScreenOrientation device = ScreenOrientation::Portrait;
  bool allowPortrait = true;
  bool allowPortraitUpsideDown = true;
  bool allowLandscapeLeft = true;
  bool allowLandscapeRight = true;
  unsigned revision = 0;
};

ScreenState& state() {
  static ScreenState s;
  return s;
}

bool isLandscape(ScreenOrientation o) {
  return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}

bool allowed(const ScreenState& s, ScreenOrientation o) {
  switch (o) {
    case ScreenOrientation::Portrait: return s.allowPortrait;
    case ScreenOrientation::PortraitUpsideDown: return s.allowPortraitUpsideDown;
    case ScreenOrientation::LandscapeLeft: return s.allowLandscapeLeft;
    case ScreenOrientation::LandscapeRight: return s.allowLandscapeRight;
    case ScreenOrientation::AutoRotation: return false;
  }
  return false;
}

void show(ScreenState& s, ScreenOrientation o) {
  if (s.shown == o) return;
  s.shown = o;
  ++s.revision;
}

// Under automatic rotation: follow the device if it may, else stay, else the first allowed.
void resolveAuto(ScreenState& s) {
  if (s.requested != ScreenOrientation::AutoRotation) return;
  if (allowed(s, s.device)) return show(s, s.device);
  if (allowed(s, s.shown)) return;
  for (ScreenOrientation o : {ScreenOrientation::Portrait, ScreenOrientation::LandscapeLeft,
                              ScreenOrientation::LandscapeRight, ScreenOrientation::PortraitUpsideDown})
    if (allowed(s, o)) return show(s, o);
}

void setAllowed(bool ScreenState::*flag, bool value) {
  ScreenState& s = state();
  s.*flag = value;
  resolveAuto(s);
}

}  // namespace

int Screen::width() {
  const ScreenState& s = state();
  return isLandscape(s.shown) ? s.nativeHeight : s.nativeWidth;
}

int Screen::height() {
  const ScreenState& s = state();
  return isLandscape(s.shown) ? s.nativeWidth : s.nativeHeight;
}

int Screen::currentRefreshRate() { return state().refreshRate; }

ScreenOrientation Screen::orientation() { return state().requested; }
ScreenOrientation Screen::shownOrientation() { return state().shown; }

void Screen::setOrientation(ScreenOrientation orientation) {
  ScreenState& s = state();
  s.requested = orientation;
  if (orientation == ScreenOrientation::AutoRotation) resolveAuto(s);
  else show(s, orientation);
}

bool Screen::autorotateToPortrait() { return state().allowPortrait; }
bool Screen::autorotateToPortraitUpsideDown() { return state().allowPortraitUpsideDown; }
bool Screen::autorotateToLandscapeLeft() { return state().allowLandscapeLeft; }
bool Screen::autorotateToLandscapeRight() { return state().allowLandscapeRight; }
void Screen::setAutorotateToPortrait(bool a) { setAllowed(&ScreenState::allowPortrait, a); }
void Screen::setAutorotateToPortraitUpsideDown(bool a) { setAllowed(&ScreenState::allowPortraitUpsideDown, a); }
void Screen::setAutorotateToLandscapeLeft(bool a) { setAllowed(&ScreenState::allowLandscapeLeft, a); }
void Screen::setAutorotateToLandscapeRight(bool a) { setAllowed(&ScreenState::allowLandscapeRight, a); }

void Screen::setNativeSize(int width, int height) {
  ScreenState& s = state();
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (s.nativeWidth == width && s.nativeHeight == height) return;
  s.nativeWidth = width;
  s.nativeHeight = height;
  ++s.revision;
}

void Screen::setResolution(int width, int height) {
  if (isLandscape(state().shown)) setNativeSize(height, width);
  else setNativeSize(width, height);
}

void Screen::setRefreshRate(int hz) { state().refreshRate = hz < 1 ? kDefaultRefreshRate : hz; }

void Screen::setDeviceOrientation(ScreenOrientation orientation) {
  if (orientation == ScreenOrientation::AutoRotation) return;
  ScreenState& s = state();
  s.device = orientation;
  resolveAuto(s);
}

unsigned Screen::revision() { return state().revision; }

void Screen::reset() {
  unsigned revision = state().revision + 1;  // readers of the old state must notice
  state() = ScreenState{};
  state().revision = revision;
}

}  // namespace platform
