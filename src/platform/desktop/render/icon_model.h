#pragma once
// What a shop icon shows, as shapes ready to draw: the icon scene the game described for a
// sprite path (platform/render/icon_scenes.h), its templates flattened into meshes with their
// world matrices and colours.

#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/desktop/render/gl_world_pass.h"
#include "platform/render/icon_scenes.h"

namespace platform {
class Engine;
}

namespace platform::gl {

struct IconModel {
  std::vector<WorldPass::StaticMesh> meshes;
  Color background = Color::clear();  // clear: a cut-out picture
  bool block = false;                 // frames the gap of a block instead of the whole model
  float frameCentreY = 0, frameHalf = 0;  // IconScene's; with block only
};

// Whether the path names a content icon.
inline bool isContentIcon(std::string_view spritePath) { return IconScenes::known(spritePath); }
// False when the path is no content icon or one of its templates cannot be read (the caller
// draws a stand-in then).
bool buildIconModel(Engine& engine, std::string_view spritePath, IconModel& out);

}  // namespace platform::gl
