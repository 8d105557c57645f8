#pragma once
// Baked shop icons kept between starts as PNGs (RGBA, top row first) in a cache directory.
// Each file is named for its sprite path and a hash of what was drawn (the meshes, colours and
// background the content gave, and the way it is framed), so a change of a template or of the
// catalogue makes a new name and the old picture is never used again:
//
//   <dir>/Sprites_Icons_Blocks_b_2.0123456789abcdef.png
//
// A file that cannot be read or decoded, or has another size, counts as missing.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/render/icon_model.h"

namespace platform::gl {

// Changes whenever what the content makes of an icon changes.
uint64_t IconContentKey(const IconModel& model, int size);

class IconCache {
 public:
  explicit IconCache(std::filesystem::path dir) : dir_(std::move(dir)) {}

  const std::filesystem::path& directory() const { return dir_; }
  std::filesystem::path fileFor(std::string_view spritePath, uint64_t key) const;
  // rgba: size x size x 4 bytes, top row first. False (rgba untouched) when there is no good file.
  bool load(std::string_view spritePath, uint64_t key, int size, std::vector<uint8_t>& rgba) const;
  // Writes the picture and removes the icon's files of older content. False with a reason
  // when it could not be written (the icon still works, it is only baked again next start).
  bool store(std::string_view spritePath, uint64_t key, int size, const std::vector<uint8_t>& rgba,
             std::string* error = nullptr) const;

 private:
  std::string stemFor(std::string_view spritePath) const;
  std::filesystem::path dir_;
};

}  // namespace platform::gl
