/*
 * Turns a one-byte-per-texel font atlas into two bytes per texel: the letter's coverage first,
 * then its outline. The coverage is copied over first, then each glyph's box is widened by the
 * outline's reach and every texel in it keeps the strongest coverage sampled around it. Both
 * passes read only the source atlas, so a freshly written outline never feeds into another.
 */
#include "platform/desktop/render/glyph_halo.h"

#include <algorithm>
#include <cmath>

namespace platform::gl {

namespace {

constexpr float kDiagonal = 0.70710678f;
constexpr float kDirections[kHaloDirections][2] = {{1, 0},  {kDiagonal, kDiagonal},   {0, 1},  {-kDiagonal, kDiagonal},
                                                   {-1, 0}, {-kDiagonal, -kDiagonal}, {0, -1}, {kDiagonal, -kDiagonal}};

// Bilinear coverage at a point in texel units (texel centres at i + 0.5), clear outside.
float sample(const FontAtlas& a, float x, float y) {
  // Texel centres lie at i + 0.5, so x = 3.5 gives fx = 3 and reads texel 3 alone. Left of the
  // first centre, x = 0.2 gives -0.3, which floor takes to -1 with tx = 0.7; a plain cast would
  // give 0 and a negative weight.
  const float fx = x - 0.5f, fy = y - 0.5f;
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  auto at = [&](int px, int py) -> float {
    if (px < 0 || py < 0 || px >= a.width || py >= a.height) return 0;
    return a.pixels[static_cast<size_t>(py) * static_cast<size_t>(a.width) + static_cast<size_t>(px)];
  };
  const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
  const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
  return top + (bottom - top) * ty;
}

}  // namespace

std::vector<uint8_t> withGlyphHalo(const FontAtlas& atlas, float radius) {
  const size_t texels = static_cast<size_t>(atlas.width) * static_cast<size_t>(atlas.height);
  std::vector<uint8_t> out(texels * 2, 0);
  // Too few pixels for the stated size gives an all-clear result, still of the full length.
  if (atlas.pixels.size() < texels) return out;
  for (size_t i = 0; i < texels; ++i) out[i * 2] = atlas.pixels[i];
  // Only around the glyphs: the rest of the atlas is clear and stays so.
  const int reach = static_cast<int>(std::ceil(radius)) + 1;
  for (const FontAtlas::Glyph& g : atlas.glyphs) {
    if (g.x1 <= g.x0 || g.y1 <= g.y0) continue;
    const int x0 = std::max(0, g.x0 - reach), x1 = std::min(atlas.width, g.x1 + reach);
    const int y0 = std::max(0, g.y0 - reach), y1 = std::min(atlas.height, g.y1 + reach);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
        float h = 0;
        for (const auto& d : kDirections)
          for (const float r : {radius, radius * 0.5f}) h = std::max(h, sample(atlas, cx + d[0] * r, cy + d[1] * r));
        uint8_t& o = out[(static_cast<size_t>(y) * static_cast<size_t>(atlas.width) + static_cast<size_t>(x)) * 2 + 1];
        // Widened boxes may overlap, so a later glyph can only raise a texel's outline.
        o = std::max(o, static_cast<uint8_t>(std::lround(std::min(h, 255.0f))));
      }
  }
  return out;
}

}  // namespace platform::gl
