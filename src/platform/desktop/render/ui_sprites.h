#pragma once
// How the interface's sprites are drawn. Sprites are named by resource path and none of them
// exists as a picture: each one is drawn from a shape of the interface shader (rounded
// panels and buttons, rings, coins, hearts, padlocks...). Shop icons of content (skins,
// block styles, themes) get a small picture of their kind in a colour of their own.

#include <string_view>

#include "platform/core/math.h"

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

struct SpriteLook {
  UiShape shape = UiShape::Rect;
  float cornerRadius = 0;     // layout units at corner factor 1 (Rect only)
  Color tint = Color::white();  // the picture's own colour (Cube and Ball)
  const char* label = nullptr;  // text drawn over the shape ("2x"), or none
};

// The look of a sprite path; an unknown path is a softly rounded tile.
SpriteLook spriteLook(std::string_view resourcePath);

}  // namespace platform::gl
