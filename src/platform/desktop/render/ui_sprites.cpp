#include "platform/desktop/render/ui_sprites.h"

#include <cmath>
#include <cstdint>

namespace platform::gl {

namespace {

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool endsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// A bright, fairly saturated colour that stays the same for a name between runs.
Color colourOfName(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  const float hue = static_cast<float>(h % 360u) / 60.0f;
  const float s = 0.6f, v = 0.92f;
  const float c = v * s;
  const float x = c * (1 - std::fabs(std::fmod(hue, 2.0f) - 1));
  const float m = v - c;
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(hue)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  return {r + m, g + m, b + m, 1};
}

}  // namespace

SpriteLook spriteLook(std::string_view path) {
  SpriteLook look;
  if (path.empty()) return look;
  if (path == "Sprites/UI/RoundedPanel") return {UiShape::Rect, 48};
  if (path == "Sprites/UI/RoundedButton") return {UiShape::Rect, 40};
  if (path == "Sprites/UI/Ring") return {UiShape::Ring};
  if (startsWith(path, "Sprites/Icons/Settings/")) {
    if (endsWith(path, "On")) return {UiShape::ToggleOn};
    if (endsWith(path, "Off")) return {UiShape::ToggleOff};
  }
  if (startsWith(path, "Sprites/Icons/Blocks/") || startsWith(path, "Sprites/Icons/Themes/")) {
    look.shape = UiShape::Cube;
    look.tint = colourOfName(path.substr(path.rfind('/') + 1));
    return look;
  }
  if (startsWith(path, "Sprites/Icons/PlayerSkins/")) {
    look.shape = UiShape::Ball;
    look.tint = colourOfName(path.substr(path.rfind('/') + 1));
    return look;
  }
  const std::string_view name = path.substr(path.rfind('/') + 1);
  if (name == "Coin") return {UiShape::Coin};
  if (name == "Heart") return {UiShape::Heart};
  if (name == "Check") return {UiShape::Check};
  if (name == "Lock") return {UiShape::Padlock};
  if (name == "Key") return {UiShape::Key};
  if (name == "Shield") return {UiShape::Shield};
  if (name == "Score2x") return {UiShape::Coin, 0, Color::white(), "2x"};
  return {UiShape::Rect, 24};
}

}  // namespace platform::gl
