#include "platform/desktop/window_icon.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace platform {

std::vector<uint8_t> DrawWindowIcon(int size) {
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  const float half = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Distance from the centre in the square (Chebyshev) metric: the corridor's frames.
      float dx = (static_cast<float>(x) + 0.5f - half) / half;
      float dy = (static_cast<float>(y) + 0.5f - half) / half;
      float d = std::max(std::fabs(dx), std::fabs(dy));
      float r = 0.08f, g = 0.09f, b = 0.16f;
      // Frames at perspective spacing: closer together towards the vanishing point.
      float depth = 1.0f / std::max(d, 0.05f);
      float ring = std::fabs(depth - std::round(depth));
      if (d < 0.92f && ring < 0.06f * depth) {
        float t = std::clamp(1.2f - d, 0.0f, 1.0f);
        r = 0.1f + 0.9f * t * 0.3f, g = 0.6f + 0.4f * t, b = 0.9f;
      }
      float glow = std::exp(-d * d * 60.0f);  // the light at the end of the corridor
      r = std::min(1.0f, r + glow), g = std::min(1.0f, g + glow), b = std::min(1.0f, b + glow);
      // Rounded corners, transparent outside.
      float cx = std::max(std::fabs(dx) - 0.7f, 0.0f), cy = std::max(std::fabs(dy) - 0.7f, 0.0f);
      bool inside = cx * cx + cy * cy <= 0.09f;
      uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
      p[0] = static_cast<uint8_t>(r * 255.0f);
      p[1] = static_cast<uint8_t>(g * 255.0f);
      p[2] = static_cast<uint8_t>(b * 255.0f);
      p[3] = inside ? 255 : 0;
    }
  return rgba;
}

void SetWindowIcon(SDL_Window* window) {
  constexpr int kSize = 64;
  std::vector<uint8_t> rgba = DrawWindowIcon(kSize);
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), kSize, kSize, 32, kSize * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);  // SDL copies the pixels
  SDL_FreeSurface(icon);
}

}  // namespace platform
