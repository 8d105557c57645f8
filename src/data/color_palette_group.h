#pragma once
// The palettes a theme draws its colours from, found by groupID.

#include <map>
#include <string>
#include <vector>

#include "data/color_palette.h"
#include "data/color_vision.h"

namespace velmora {

struct ColorPaletteGroup {
  std::string groupID;  // the key themes refer to
  std::vector<ColorPalette> colorPalettes;
  // The groups used in its place for a colour-blind player, by vision type (the file's
  // optional "visionAlternatives": { "deuteranopia": groupID, ... }). A type not listed
  // keeps this group.
  std::map<ColorVision, std::string> visionAlternatives;

  friend bool operator==(const ColorPaletteGroup&, const ColorPaletteGroup&) = default;
};

}  // namespace velmora
