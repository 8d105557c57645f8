#pragma once
// A label's outline, baked beside its letters: the atlas's second channel holds, for every
// texel, the most coverage of the letters within the outline's reach. The interface shader
// then reads the outline in the same fetch as the letter instead of sampling around every
// pixel of every glyph quad.

#include <cstdint>
#include <vector>

#include "platform/text/font.h"

namespace platform::gl {

// The eight directions of the outline, and its reach at the full and half radius: a texel's
// outline is the highest bilinear coverage of these sixteen points around it.
inline constexpr int kHaloDirections = 8;

// Interleaved coverage and outline (two bytes a texel) of `atlas`, whose glyph boxes are at
// least `radius` + 1 texels apart. Texels beyond the glyphs' reach stay clear.
std::vector<uint8_t> withGlyphHalo(const FontAtlas& atlas, float radius);

}  // namespace platform::gl
