#include "platform/desktop/render/gl_icon_baker.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/log.h"
#include "platform/desktop/render/gl_world_pass.h"
#include "platform/desktop/render/icon_cache.h"
#include "platform/services/paths.h"

namespace platform::gl {

IconBaker::~IconBaker() {
  for (auto& [path, texture] : icons_)
    if (texture) glDeleteTextures(1, &texture);
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
}

GLuint IconBaker::find(std::string_view path) const {
  auto it = icons_.find(path);
  return it == icons_.end() ? 0 : it->second;
}

std::filesystem::path IconBaker::cacheDirectory() const {
  return cacheDir_.empty() ? Paths::temporaryCachePath() / "icons" : cacheDir_;
}

GLuint IconBaker::texture(Engine& engine, WorldPass& world, std::string_view path) {
  if (auto it = icons_.find(path); it != icons_.end()) return it->second;
  GLuint texture = 0;
  if (buildIconModel(engine, path, scratch_)) {
    const IconCache cache(cacheDirectory());
    const uint64_t key = IconContentKey(scratch_, kSize);
    if (cache.load(path, key, kSize, pixels_)) {
      texture = upload();
      if (texture) ++counts_.fromCache;
    }
    if (!texture) {
      texture = bake(world, scratch_);
      if (texture) {
        ++counts_.drawn;
        std::string error;
        // One line is enough: every icon after it would fail the same way.
        if (!cache.store(path, key, kSize, pixels_, &error) && !cacheWarned_) {
          cacheWarned_ = true;
          Log::warning("icon cache: " + cache.fileFor(path, key).string() + ": " + error +
                       " (icons are drawn again at the next start)");
        }
      }
    }
  }
  icons_.emplace(std::string(path), texture);
  return texture;
}

namespace {

void setSampling() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

// The cache keeps pictures top row first, GL's textures start at the bottom.
void flipRows(std::vector<uint8_t>& rgba, int width, int height) {
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(y * row), rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                     rgba.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
}

bool glows(const WorldPass::StaticMesh& m) { return m.emission.r > 0 || m.emission.g > 0 || m.emission.b > 0; }

// One pass of a box blur of radius r along rows (step 1) or columns (step width), RGB only.
void boxBlur(const std::vector<float>& in, std::vector<float>& out, int width, int height, int r, bool rows) {
  const int n = rows ? width : height, lines = rows ? height : width;
  const float scale = 1.0f / static_cast<float>(2 * r + 1);
  for (int line = 0; line < lines; ++line) {
    auto at = [&](int i) {
      const int clamped = std::clamp(i, 0, n - 1);
      return rows ? (line * width + clamped) * 3 : (clamped * width + line) * 3;
    };
    float sum[3] = {0, 0, 0};
    for (int i = -r; i <= r; ++i)
      for (int c = 0; c < 3; ++c) sum[c] += in[static_cast<size_t>(at(i) + c)];
    for (int i = 0; i < n; ++i) {
      const size_t o = static_cast<size_t>(at(i));
      for (int c = 0; c < 3; ++c) out[o + static_cast<size_t>(c)] = sum[c] * scale;
      const size_t add = static_cast<size_t>(at(i + r + 1)), drop = static_cast<size_t>(at(i - r));
      for (int c = 0; c < 3; ++c) sum[c] += in[add + static_cast<size_t>(c)] - in[drop + static_cast<size_t>(c)];
    }
  }
}

}  // namespace

// The light of the glowing parts alone (the other parts black, still hiding what is behind
// them), blurred and laid around the picture in `pixels_` as the world's bloom lays it around a
// glowing block: a glowing style reads as glowing in its icon too. The parts themselves keep
// their shading; only what surrounds them takes the halo.
void IconBaker::addGlow(WorldPass& world, const std::vector<WorldPass::StaticMesh>& meshes, const Matrix4& view,
                        const Matrix4& projection, const Vector3& eye) {
  std::vector<WorldPass::StaticMesh> light = meshes;
  for (WorldPass::StaticMesh& m : light) {
    // The hue of the glow at full strength, whatever share of it the part emits.
    const float most = std::max({m.emission.r, m.emission.g, m.emission.b});
    m.emission = most > 0 ? Color{m.emission.r / most, m.emission.g / most, m.emission.b / most, 1} : Color::black();
    m.color = Color::black();
    m.metallic = m.smoothness = 0;  // no highlight either
  }
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  world.drawStatic(light, view, projection, eye, Color::black());
  std::vector<uint8_t> mask(static_cast<size_t>(kSize) * kSize * 4, 0);
  glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, mask.data());
  flipRows(mask, kSize, kSize);

  const size_t count = static_cast<size_t>(kSize) * kSize;
  std::vector<float> a(count * 3), b(count * 3);
  for (size_t i = 0; i < count; ++i)
    for (size_t c = 0; c < 3; ++c) a[i * 3 + c] = static_cast<float>(mask[i * 4 + c]) / 255.0f;
  // Three box passes each way come close to a Gaussian of about 6 pixels (of 256).
  for (int pass = 0; pass < 3; ++pass) {
    boxBlur(a, b, kSize, kSize, 5, true);
    boxBlur(b, a, kSize, kSize, 5, false);
  }
  constexpr float kStrength = 1.5f;
  // Premultiplied, as the picture on its clear background already is: the halo's alpha is its
  // brightest channel, so on a cut-out icon it fades into the card behind it.
  for (size_t i = 0; i < count; ++i) {
    const float outside = 1 - static_cast<float>(mask[i * 4 + 3]) / 255.0f;
    if (outside <= 0) continue;
    float add[3], most = 0;
    for (size_t c = 0; c < 3; ++c) {
      add[c] = std::min(1.0f, a[i * 3 + c] * kStrength) * outside;
      most = std::max(most, add[c]);
    }
    uint8_t* p = &pixels_[i * 4];
    const float alpha = static_cast<float>(p[3]) / 255.0f;
    for (size_t c = 0; c < 3; ++c)
      p[c] = static_cast<uint8_t>(std::lround(std::min(1.0f, static_cast<float>(p[c]) / 255.0f + add[c]) * 255.0f));
    p[3] = static_cast<uint8_t>(std::lround(std::min(1.0f, alpha + most * (1 - alpha)) * 255.0f));
  }
}

// pixels_ holds a picture from the cache (and is left bottom row first).
GLuint IconBaker::upload() {
  flipRows(pixels_, kSize, kSize);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
  setSampling();
  glGenerateMipmap(GL_TEXTURE_2D);
  return texture;
}

bool IconBaker::ensureFramebuffer() {
  if (fbo_) return true;
  glGenFramebuffers(1, &fbo_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kSize, kSize);
  return fbo_ != 0;
}

GLuint IconBaker::bake(WorldPass& world, const IconModel& model) {
  // Seen a little from above and from the right, the way a shop shows its goods.
  const Matrix4 turn = glm::mat4_cast(Euler(model.block ? 12.0f : 18.0f, model.block ? -28.0f : -38.0f, 0));
  std::vector<WorldPass::StaticMesh> meshes = model.meshes;
  Vector3 lo(FLT_MAX), hi(-FLT_MAX);
  for (WorldPass::StaticMesh& m : meshes) {
    m.model = turn * m.model;
    for (int corner = 0; corner < 8; ++corner) {
      const Vector3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
      const Vector3 p = Vector3(m.model * Vector4(local, 1));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  Vector3 centre = (lo + hi) * 0.5f;
  float half = std::max(hi.x - lo.x, hi.y - lo.y) * 0.5f * 1.12f;
  if (model.block) {
    // The gap between the upper and lower parts, where a block's style shows most.
    centre.y = 0;
    half = std::max((hi.x - lo.x) * 0.5f * 1.1f, 3.2f);
    if (model.frameHalf > 0) {
      centre.y = model.frameCentreY;
      half = model.frameHalf;
    }
  }
  half = std::max(half, 0.01f);
  const float depth = hi.z - lo.z + 2;
  const Vector3 eye(centre.x, centre.y, lo.z - 10);
  const Matrix4 view = glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) *
                       glm::translate(Matrix4(1.0f), Vector3(-centre.x, -centre.y, -(lo.z - 1)));
  const Matrix4 projection = glm::ortho(-half, half, -half, half, 0.0f, depth);

  if (!ensureFramebuffer()) return 0;
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  setSampling();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteTextures(1, &texture);
    return 0;
  }
  glViewport(0, 0, kSize, kSize);
  glDisable(GL_SCISSOR_TEST);
  const Color& bg = model.background;
  glClearColor(bg.r, bg.g, bg.b, bg.a);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  world.drawStatic(meshes, view, projection, eye, Color{0.5f, 0.52f, 0.56f, 1});
  // Read back for the cache, top row first as a PNG is.
  pixels_.assign(static_cast<size_t>(kSize) * kSize * 4, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
  flipRows(pixels_, kSize, kSize);
  const bool glowing = std::any_of(meshes.begin(), meshes.end(), glows);
  if (glowing) addGlow(world, meshes, view, projection, eye);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, texture);
  if (glowing) {
    // The framebuffer held the glow's mask last: the texture takes the finished picture.
    std::vector<uint8_t> upright = pixels_;
    flipRows(upright, kSize, kSize);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, upright.data());
  }
  glGenerateMipmap(GL_TEXTURE_2D);
  return texture;
}

}  // namespace platform::gl
