#pragma once
// How the interface's sprites are drawn. Sprites are named by resource path and none of them
// exists as a picture: each one is drawn from a shape of the interface shader (rounded
// panels and buttons, rings, coins, hearts, padlocks...), the one the game gave the path
// (platform/ui/sprite_looks.h). Content icons are baked pictures (gl_icon_baker.h).

#include "platform/ui/sprite_looks.h"

namespace platform::gl {

// Shape ids of the interface shader (kUiFragment): the values of SpriteShape (1-13 and 15), and
// two of the shader's own.
inline constexpr float kGlyphShape = 0;   // a glyph of the font atlas
inline constexpr float kBakedShape = 14;  // a texture of the icon baker

inline constexpr float shaderShape(SpriteShape s) { return static_cast<float>(static_cast<int>(s)); }
static_assert(shaderShape(SpriteShape::Ball) < kBakedShape && shaderShape(SpriteShape::Frame) > kBakedShape,
              "a new shape needs its own id in the shader");

}  // namespace platform::gl
