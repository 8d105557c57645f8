#pragma once
// Shop icons drawn once by the renderer itself: each content icon (icon_model.h) is rendered
// into a texture of its own the first time the interface shows it, and kept for the life of
// the renderer. The pictures are also kept as PNGs in the cache directory (icon_cache.h), so
// a later start reads them instead of drawing them again, until the content changes. A path
// whose template cannot be read gets no texture (0) and is not tried again; the interface
// draws its stand-in shape.

#include <epoxy/gl.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/render/icon_model.h"

namespace platform {
class Engine;
}

namespace platform::gl {

class WorldPass;

class IconBaker {
 public:
  static constexpr int kSize = 256;  // pixels; mipmapped down to the size drawn

  IconBaker() = default;
  ~IconBaker();
  IconBaker(const IconBaker&) = delete;
  IconBaker& operator=(const IconBaker&) = delete;

  // The texture of a content icon, baking it now if needed (this changes the bound framebuffer,
  // viewport and program: call it outside a pass). 0 when there is none.
  GLuint texture(Engine& engine, WorldPass& world, std::string_view spritePath);
  // Already baked (or known to fail): no GL work.
  bool known(std::string_view spritePath) const { return icons_.find(spritePath) != icons_.end(); }
  // The texture of an icon baked before, or 0.
  GLuint find(std::string_view spritePath) const;

  // Where the PNGs go; empty (the default): "icons" in the game's cache directory, looked up
  // at each bake so it follows a change of the data root.
  void setCacheDirectory(std::filesystem::path dir) { cacheDir_ = std::move(dir); }
  std::filesystem::path cacheDirectory() const;
  // How the icons so far were made: drawn now, or read from the cache.
  struct Counts {
    int drawn = 0;
    int fromCache = 0;
  };
  const Counts& counts() const { return counts_; }

 private:
  GLuint bake(WorldPass& world, const IconModel& model);
  void addGlow(WorldPass& world, const std::vector<WorldPass::StaticMesh>& meshes, const Matrix4& view,
               const Matrix4& projection, const Vector3& eye);
  GLuint upload();
  bool ensureFramebuffer();

  std::map<std::string, GLuint, std::less<>> icons_;
  IconModel scratch_;
  std::vector<uint8_t> pixels_;
  std::filesystem::path cacheDir_;
  Counts counts_;
  bool cacheWarned_ = false;
  GLuint fbo_ = 0, depth_ = 0;
};

}  // namespace platform::gl
