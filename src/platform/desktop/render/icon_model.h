#pragma once
// What a shop icon shows, as shapes ready to draw: the content template behind an icon's
// sprite path, flattened into meshes with their world matrices and colours.
//
//   "Sprites/Icons/PlayerSkins/<slug>"       the skin's avatar, "Prefabs/PlayerSkins/<slug>"
//   "Sprites/Icons/Blocks/<blockID>"         a row of the style's base block in its own colours
//   "Sprites/Icons/Themes/<blockID>__<themeID>"
//                                            the same row in the theme's first palette (block
//                                            colour outside, background colour inside) on the
//                                            theme's background

#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/desktop/render/gl_world_pass.h"

namespace platform {
class Engine;
}

namespace platform::gl {

struct IconModel {
  std::vector<WorldPass::StaticMesh> meshes;
  Color background = Color::clear();  // clear: a cut-out picture
  bool block = false;                 // frames the gap of a block instead of the whole model
};

// Whether the path names a content icon.
bool isContentIcon(std::string_view spritePath);
// False when the path is no content icon or its template cannot be read (the caller draws a
// stand-in then).
bool buildIconModel(Engine& engine, std::string_view spritePath, IconModel& out);

}  // namespace platform::gl
