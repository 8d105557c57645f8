#pragma once
// What an interface sprite looks like. No sprite exists as a picture: the game names each one
// by resource path and says which shape of the interface's own it is drawn as. The renderer
// only reads this table; a path nobody described is a softly rounded tile.
//
// Looked up in this order: the exact path, then families by path prefix (in the order they
// were set, each may decline a path), then the path's last part ("Sprites/Icons/UI/Coin" is
// "Coin").

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace platform {

// The pictograms the interface draws. The values are the shader's shape ids.
enum class SpriteShape : int {
  Rect = 1,  // a rectangle, its corners rounded by cornerRadius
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
  Cube = 12,  // a small block in the tint (a stand-in for a picture of content)
  Ball = 13,  // a shaded ball in the tint
  // 14 is the shader's baked icon.
  Frame = 15,  // the outline of a Rect, its corners rounded by cornerRadius
};

struct SpriteLook {
  SpriteShape shape = SpriteShape::Rect;
  float cornerRadius = 0;       // layout units at corner factor 1 (Rect only)
  Color tint = Color::white();  // the picture's own colour (Cube and Ball)
  std::string_view label;       // text drawn over the shape ("2x"), or none; see setPath

  friend bool operator==(const SpriteLook&, const SpriteLook&) = default;
};

class SpriteLooks {
 public:
  // A family's look of one path, or none to leave the path to the later rules. Its label
  // must outlive the table (a literal).
  using Family = std::function<std::optional<SpriteLook>(std::string_view path)>;

  // Each replaces what was set before under the same key; the table keeps its own copy of
  // a label.
  static void setPath(std::string path, SpriteLook look);
  static void setName(std::string name, SpriteLook look);
  static void setFamily(std::string prefix, Family family);
  static void clear();

  // The look of a sprite path: an empty path is a plain rectangle, one not described a tile
  // rounded by kUnknownCornerRadius.
  static SpriteLook of(std::string_view path);
  static constexpr float kUnknownCornerRadius = 24;

 private:
  struct Entry {
    SpriteLook look;
    std::string label;  // what look.label points at
  };
  struct Table;
  static Table& table();
  static void store(std::map<std::string, Entry, std::less<>>& into, std::string key, SpriteLook look);
};

}  // namespace platform
