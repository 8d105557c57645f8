#pragma once
// How the interface's sprites are drawn. Sprites are named by resource path and none of them
// exists as a picture: each one is drawn from a shape of the interface shader (rounded
// panels and buttons, rings, coins, hearts, padlocks...), the one the game gave the path
// (platform/ui/sprite_looks.h). Content icons are baked pictures (gl_icon_baker.h).

#include "platform/ui/sprite_looks.h"

namespace platform::gl {

// Shape ids of the interface shader (kUiFragment); 0 is a glyph of the font atlas.
enum class UiShape : int {
  Glyph = 0,
  Rect = 1,
  Ring = 2,
  Disc = 3,
  Coin = 4,
  Heart = 5,
  Check = 6,
  Padlock = 7,
  Key = 8,
  Shield = 9,
  ToggleOn = 10,
  ToggleOff = 11,
  Cube = 12,
  Ball = 13,
  Baked = 14,  // a texture of the icon baker
};

inline constexpr UiShape shaderShape(SpriteShape s) { return static_cast<UiShape>(static_cast<int>(s)); }
static_assert(shaderShape(SpriteShape::Rect) == UiShape::Rect && shaderShape(SpriteShape::Shield) == UiShape::Shield &&
              shaderShape(SpriteShape::ToggleOn) == UiShape::ToggleOn && shaderShape(SpriteShape::Ball) == UiShape::Ball);

}  // namespace platform::gl
