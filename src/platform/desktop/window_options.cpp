#include "platform/desktop/window_options.h"

#include <charconv>

namespace platform {

namespace {
constexpr WindowSize kPortrait{540, 960};
constexpr int kMaxSide = 16384;

bool parseSide(std::string_view text, int& value) {
  if (text.empty() || text.size() > 5) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && value >= 1 && value <= kMaxSide;
}
}  // namespace

WindowSize InitialWindowSize(const WindowOptions& o) {
  if (o.size.width > 0 && o.size.height > 0) return o.size;
  return o.landscape ? WindowSize{kPortrait.height, kPortrait.width} : kPortrait;
}

bool ParseWindowSize(std::string_view text, WindowSize& size, std::string& error) {
  size_t x = text.find_first_of("xX");
  WindowSize parsed;
  if (x == std::string_view::npos || !parseSide(text.substr(0, x), parsed.width) ||
      !parseSide(text.substr(x + 1), parsed.height)) {
    error = "expected WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxSide) + " (e.g. 540x960)";
    return false;
  }
  size = parsed;
  return true;
}

WindowSize TurnedWindowSize(WindowSize current, bool landscape) {
  bool isLandscape = current.width > current.height;
  bool isPortrait = current.height > current.width;
  if ((landscape && isPortrait) || (!landscape && isLandscape)) return {current.height, current.width};
  return current;
}

ScreenPoint WindowPointToPixels(float x, float y, WindowSize window, WindowSize drawable) {
  float sx = window.width > 0 ? static_cast<float>(drawable.width) / static_cast<float>(window.width) : 1.0f;
  float sy = window.height > 0 ? static_cast<float>(drawable.height) / static_cast<float>(window.height) : 1.0f;
  return {x * sx, static_cast<float>(drawable.height) - y * sy};
}

}  // namespace platform
