#include "platform/desktop/render/icon_cache.h"

#include <cstdio>
#include <cstring>
#include <system_error>

#include <stb_image_write.h>

// The PNG reader is compiled here, private to this file.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "platform/core/file_read.h"
#include "platform/core/fnv1a.h"
#include "platform/services/atomic_file.h"

namespace platform::gl {

namespace {

// Bumped when the framing, lighting or glow of a baked icon changes.
constexpr uint32_t kBakeVersion = 2;  // 2: glowing parts bloom

struct Fnv : Fnv1a {
  void f(float v) { bytes(&v, sizeof v); }
  void i(int64_t v) { bytes(&v, sizeof v); }
  void color(const Color& c) { f(c.r), f(c.g), f(c.b), f(c.a); }
};

void appendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

bool isKeyText(std::string_view s) {
  if (s.size() != 16) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

uint64_t IconContentKey(const IconModel& model, int size) {
  Fnv h;
  h.i(kBakeVersion);
  h.i(size);
  h.i(model.block);
  h.f(model.frameCentreY);
  h.f(model.frameHalf);
  h.color(model.background);
  h.i(static_cast<int64_t>(model.meshes.size()));
  for (const WorldPass::StaticMesh& m : model.meshes) {
    h.i(static_cast<int>(m.kind));
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) h.f(m.model[c][r]);
    h.color(m.color);
    h.color(m.emission);
    h.f(m.metallic);
    h.f(m.smoothness);
  }
  return h.value;
}

// Only letters, digits, '-' and '_' reach the file name: a sprite path from the content never
// names a place outside the directory.
std::string IconCache::stemFor(std::string_view spritePath) const {
  std::string stem;
  stem.reserve(spritePath.size());
  for (char c : spritePath) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    stem += plain ? c : '_';
  }
  return stem;
}

std::filesystem::path IconCache::fileFor(std::string_view spritePath, uint64_t key) const {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
  return dir_ / (stemFor(spritePath) + "." + hex + ".png");
}

bool IconCache::load(std::string_view spritePath, uint64_t key, int size, std::vector<uint8_t>& rgba) const {
  FileRead read = ReadRegularFile(fileFor(spritePath, key), 1u << 26);
  if (read.state != FileReadState::Loaded) return false;
  const std::string& bytes = read.bytes;
  if (bytes.empty()) return false;
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!pixels) return false;
  const bool fits = w == size && h == size;
  if (fits) rgba.assign(pixels, pixels + static_cast<size_t>(size) * size * 4);
  stbi_image_free(pixels);
  return fits;
}

bool IconCache::store(std::string_view spritePath, uint64_t key, int size, const std::vector<uint8_t>& rgba,
                      std::string* error) const {
  if (rgba.size() != static_cast<size_t>(size) * size * 4) {
    if (error) *error = "icon picture of the wrong size";
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  std::string png;
  if (!stbi_write_png_to_func(appendBytes, &png, size, size, 4, rgba.data(), size * 4)) {
    if (error) *error = "PNG encoding failed";
    return false;
  }
  const std::filesystem::path target = fileFor(spritePath, key);
  if (!WriteFileAtomically(target, png, error)) return false;
  // The same icon baked from older content: never read again, so it goes.
  const std::string prefix = stemFor(spritePath) + ".";
  std::vector<std::filesystem::path> stale;
  for (std::filesystem::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (it->path() == target || name.size() != prefix.size() + 16 + 4 || name.compare(0, prefix.size(), prefix) != 0)
      continue;
    if (name.compare(name.size() - 4, 4, ".png") == 0 && isKeyText(std::string_view(name).substr(prefix.size(), 16)))
      stale.push_back(it->path());
  }
  for (const auto& file : stale) std::filesystem::remove(file, ec);
  return true;
}

}  // namespace platform::gl
