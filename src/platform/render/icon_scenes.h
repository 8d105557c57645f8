#pragma once
// Icons of content, drawn by the renderer from object templates: the game describes, for a
// family of sprite paths, which templates make the picture, where they stand, how the picture
// is framed and in which colours. The renderer only reads this table; a sprite path no family
// claims is no content icon.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace platform {

struct IconScene {
  struct Part {
    std::string templatePath;  // e.g. "Prefabs/Blocks/b_1/BaseBlock"
    Vector3 position{0, 0, 0};
  };
  // Colours that replace the templates' own: a template's root, its children and every glowing
  // part take `outer`, the parts the children hold `inner`; a glow becomes outer * glow.
  struct Recolour {
    Color outer;
    Color inner;
    float glow = 0;
  };

  std::vector<Part> parts;
  bool frameGap = false;  // frames the gap between a block's upper and lower parts, not the whole
  // With frameGap, the framed square instead: its centre's height and half its side, in the
  // templates' units (a half of 0 keeps the gap's own framing).
  float frameCentreY = 0;
  float frameHalf = 0;
  // The parts the children hold stand out of their parent's front face (towards -z) by most of
  // their depth: detail set into a face, which the corridor's distance hides, shows in an icon.
  bool liftInner = false;
  std::optional<Recolour> recolour;
  Color background = Color::clear();  // clear: a cut-out picture
};

class IconScenes {
 public:
  // Fills the scene of one path of the family; false when the path names nothing (the
  // interface then draws the sprite's own look).
  using Family = std::function<bool(std::string_view path, IconScene& out)>;

  // Replaces a family set before under the same prefix.
  static void setFamily(std::string prefix, Family family);
  static void clear();

  // Whether a family claims the path.
  static bool known(std::string_view spritePath);
  // False when no family claims the path or its family declines it.
  static bool describe(std::string_view spritePath, IconScene& out);
};

}  // namespace platform
