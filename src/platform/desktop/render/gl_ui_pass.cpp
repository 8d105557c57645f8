#include "platform/desktop/render/gl_ui_pass.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/desktop/render/gl_icon_baker.h"
#include "platform/desktop/render/gl_shaders.h"
#include "platform/desktop/render/glyph_halo.h"
#include "platform/desktop/render/ui_sprites.h"
#include "platform/text/utf8.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

namespace platform::gl {

namespace {

// Glyphs are rasterised once, large, and scaled down with mipmaps: sharp at menu sizes.
constexpr float kAtlasEm = 64;
constexpr int kAtlasSize = 1024;

// Mips down to an eighth of the baked size: labels at 8 pixels to the em and more.
constexpr int kAtlasMipLevels = 3;
constexpr int kGlyphGap = 2 << kAtlasMipLevels;  // texels between glyphs, still 2 at the last mip

// A graphic's outline: this many atlas texels around letters (within the glyphs' padding, so
// it never reaches a neighbour in the atlas), and this share of a picture's half size.
constexpr float kGlyphHaloTexels = 5.0f;
constexpr float kPictureHalo = 0.12f;
static_assert(kGlyphHaloTexels < kGlyphGap / 2, "the outline stays inside a glyph's quad");

// The baked atlas packs glyphs a texel apart, so mips would mix neighbours into a glyph's
// box (specks beside letters). Copies the glyphs into rows with gaps wide enough for every mip.
FontAtlas spacedOut(const FontAtlas& packed) {
  FontAtlas out;
  out.pixelHeight = packed.pixelHeight;
  out.glyphs = packed.glyphs;
  int width = packed.width;
  // Lays the glyphs out in rows `width` wide (copying them when asked); returns the height used.
  auto layout = [&](bool copy) {
    int x = kGlyphGap, y = kGlyphGap, row = 0;
    for (size_t i = 0; i < out.glyphs.size(); ++i) {
      const FontAtlas::Glyph& src = packed.glyphs[i];
      FontAtlas::Glyph& g = out.glyphs[i];
      const int gw = src.x1 - src.x0, gh = src.y1 - src.y0;
      if (gw <= 0 || gh <= 0) continue;
      if (x + gw + kGlyphGap > width) {
        x = kGlyphGap;
        y += row + kGlyphGap;
        row = 0;
      }
      if (copy) {
        for (int r = 0; r < gh; ++r)
          std::copy_n(&packed.pixels[static_cast<size_t>(src.y0 + r) * packed.width + src.x0], gw,
                      &out.pixels[static_cast<size_t>(y + r) * width + x]);
        g.x0 = static_cast<uint16_t>(x), g.y0 = static_cast<uint16_t>(y);
        g.x1 = static_cast<uint16_t>(x + gw), g.y1 = static_cast<uint16_t>(y + gh);
      }
      x += gw + kGlyphGap;
      row = std::max(row, gh);
    }
    return y + row + kGlyphGap;
  };
  // Square and a power of two wide, as small as holds them all.
  int side = 1;
  while (side < width) side *= 2;
  width = side;
  while (layout(false) > width) width *= 2;
  out.width = out.height = width;
  out.pixels.assign(static_cast<size_t>(width) * width, 0);
  layout(true);
  return out;
}

// Bakes a font's atlas, letters and their outline, into a new texture of mips; keeps only the
// glyph boxes of it.
GLuint uploadAtlas(FontAtlas& atlas) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const uint8_t blank[4] = {0, 0, 0, 0};
  const bool empty = atlas.pixels.empty();
  const std::vector<uint8_t> texels = empty ? std::vector<uint8_t>() : withGlyphHalo(atlas, kGlyphHaloTexels);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, empty ? 1 : atlas.width, empty ? 1 : atlas.height, 0, GL_RG, GL_UNSIGNED_BYTE,
               empty ? blank : texels.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kAtlasMipLevels);
  atlas.pixels.clear();
  atlas.pixels.shrink_to_fit();
  return texture;
}

Vector2 toWorld2(const Matrix4& m, float x, float y) {
  const Vector4 w = m * Vector4(x, y, 0, 1);
  return {w.x, w.y};
}

}  // namespace

UiPass::~UiPass() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  for (Face& face : faces_)
    if (face.texture) glDeleteTextures(1, &face.texture);
}

bool UiPass::init(std::string& error, const IconBaker* icons) {
  icons_ = icons;
  if (!program_.build("interface", shaders::kUiVertex, shaders::kUiFragment, error)) return false;
  program_.use();
  glUniform1i(program_.uniform("u_atlas"), 0);
  glUniform1i(program_.uniform("u_icon"), 1);
  glUniform1f(program_.uniform("u_pictureHalo"), kPictureHalo);
  screenUniform_ = program_.uniform("u_screen");

  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glGenBuffers(1, &ibo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const int sizes[] = {2, 2, 4, 4, 4, 4};
  size_t offset = 0;
  for (GLuint i = 0; i < 6; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offset));
    offset += static_cast<size_t>(sizes[i]) * sizeof(float);
  }
  glBindVertexArray(0);

  // Without a font the interface still draws its shapes; labels stay empty.
  font_ = Font::defaultFont();
  Face face;
  face.font = font_.get();
  face.keep = font_;
  if (font_) face.atlas = spacedOut(font_->bake(kAtlasEm, kAtlasSize));
  face.texture = uploadAtlas(face.atlas);
  faces_.push_back(std::move(face));
  boundFace_ = 0;
  vertices_.reserve(4096);
  lines_.reserve(16);
  return true;
}

void UiPass::quad(const Matrix4& m, const Rect& local, const Vertex& shape, const Vector2 uv0, const Vector2 uv1) {
  // Corners: bottom left, bottom right, top right, top left; uv0 goes with the bottom left.
  const float xs[4] = {local.x, local.x + local.width, local.x + local.width, local.x};
  const float ys[4] = {local.y, local.y, local.y + local.height, local.y + local.height};
  const float us[4] = {uv0.x, uv1.x, uv1.x, uv0.x};
  const float vs[4] = {uv0.y, uv0.y, uv1.y, uv1.y};
  for (int i = 0; i < 4; ++i) {
    Vertex v = shape;
    const Vector2 w = toWorld2(m, xs[i], ys[i]);
    v.x = w.x;
    v.y = w.y;
    v.lx = us[i];
    v.ly = vs[i];
    vertices_.push_back(v);
  }
}

void UiPass::drawImage(Image& image) {
  RectTransform* rt = RectTransform::find(&image.gameObject()->transform());
  if (!rt) return;
  const Rect r = rt->rect();
  if (r.width <= 0 || r.height <= 0) return;
  const Color c = image.drawColor();
  if (c.a <= 0.002f) return;
  const Matrix4& m = image.gameObject()->transform().localToWorldMatrix();
  if (const GLuint icon = icons_ && isContentIcon(image.sprite()) ? icons_->find(image.sprite()) : 0) {
    // Square, centred in the rectangle, slightly rounded.
    if (icon != boundIcon_) {
      flush();
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, icon);
      glActiveTexture(GL_TEXTURE0);
      boundIcon_ = icon;
    }
    const float half = std::min(r.width, r.height) * 0.5f;
    const Vector2 centre = r.center();
    Vertex v{};
    v.r = c.r, v.g = c.g, v.b = c.b, v.a = c.a;
    v.hw = half, v.hh = half;
    v.radius = half * 0.16f;
    v.shape = kBakedShape;
    v.fillMethod = -1;
    quad(m, Rect{centre.x - half, centre.y - half, 2 * half, 2 * half}, v, {-half, -half}, {half, half});
    return;
  }
  const SpriteLook look = SpriteLooks::of(image.sprite());
  const float hw = r.width * 0.5f, hh = r.height * 0.5f;
  Vertex v{};
  v.r = c.r, v.g = c.g, v.b = c.b, v.a = c.a;
  v.hw = hw, v.hh = hh;
  v.radius = look.cornerRadius / image.cornerFactor();
  v.shape = shaderShape(look.shape);
  v.fillMethod = -1;
  const bool tinted = look.shape == SpriteShape::Cube || look.shape == SpriteShape::Ball;
  if (tinted) {
    v.fillOrigin = look.tint.r, v.fillClockwise = look.tint.g, v.fillAmount = look.tint.b;
  } else if (image.type() == ImageType::Filled) {
    if (image.fillAmount() <= 0) return;
    v.fillMethod = static_cast<float>(image.fillMethod());
    v.fillOrigin = static_cast<float>(image.fillOrigin());
    v.fillClockwise = image.fillClockwise() ? 1.0f : 0.0f;
    v.fillAmount = image.fillAmount();
  }
  const Color halo = image.outline();
  if (halo.a > 0 && v.fillMethod < 0 && !tinted) {
    v.haloR = halo.r, v.haloG = halo.g, v.haloB = halo.b, v.haloA = halo.a * c.a;
    const float grow = kPictureHalo * std::min(hw, hh);
    quad(m, Rect{r.x - grow, r.y - grow, r.width + 2 * grow, r.height + 2 * grow}, v, {-hw - grow, -hh - grow},
         {hw + grow, hh + grow});
  } else {
    quad(m, r, v, {-hw, -hh}, {hw, hh});
  }
  if (!look.label.empty()) {
    const Vector2 centre = r.center();
    drawString(look.label, std::min(hw, hh) * 0.95f, centre, m, Color{0.42f, 0.24f, 0.02f, c.a});
  }
}

void UiPass::glyph(const FontAtlas::Glyph& g, float scale, Vector2 pen, const Matrix4& m, const Color& c,
                   const Color& halo) {
  if (g.x1 <= g.x0 || g.y1 <= g.y0) return;
  Vertex v{};
  v.r = c.r, v.g = c.g, v.b = c.b, v.a = c.a;
  v.haloR = halo.r, v.haloG = halo.g, v.haloB = halo.b, v.haloA = halo.a * c.a;
  v.shape = kGlyphShape;
  v.fillMethod = -1;
  // The quad takes in half the gap around the glyph: a stem thinner than a pixel still covers
  // pixel centres, and the mips' soft edges are not cut off.
  const float pad = static_cast<float>(kGlyphGap / 2);
  const float x0 = pen.x + (g.xoff - pad) * scale, x1 = pen.x + (g.xoff2 + pad) * scale;
  const float yTop = pen.y - (g.yoff - pad) * scale, yBottom = pen.y - (g.yoff2 + pad) * scale;
  const FontAtlas& atlas = faces_[boundFace_].atlas;
  const float iw = 1.0f / static_cast<float>(atlas.width), ih = 1.0f / static_cast<float>(atlas.height);
  quad(m, Rect{x0, yBottom, x1 - x0, yTop - yBottom}, v, {(g.x0 - pad) * iw, (g.y1 + pad) * ih},
       {(g.x1 + pad) * iw, (g.y0 - pad) * ih});
}

const FontAtlas& UiPass::useFace(const std::shared_ptr<const Font>& font) {
  size_t at = 0;
  while (at < faces_.size() && faces_[at].font != font.get()) ++at;
  if (at == faces_.size()) {
    // Baked here, once: a label of a font never drawn before.
    flush();
    Face face;
    face.font = font.get();
    face.keep = font;
    face.atlas = spacedOut(font->bake(kAtlasEm, kAtlasSize));
    face.texture = uploadAtlas(face.atlas);
    faces_.push_back(std::move(face));
    boundFace_ = faces_.size();  // none: bind below
  }
  if (at != boundFace_) {
    flush();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, faces_[at].texture);
    boundFace_ = at;
  }
  return faces_[at].atlas;
}

void UiPass::drawString(std::string_view s, float size, Vector2 centre, const Matrix4& m, const Color& c) {
  if (!font_) return;
  const float width = font_->measureLine(s, size);
  const FontVMetrics vm = font_->vmetrics(size);
  Vector2 pen{centre.x - width * 0.5f, centre.y - (vm.ascent + vm.descent) * 0.5f};
  const FontAtlas& atlas = useFace(font_);
  const float scale = size / atlas.pixelHeight;
  size_t i = 0;
  while (i < s.size()) {
    const char32_t cp = DecodeUtf8(s, i);
    size_t j = i;
    const char32_t next = j < s.size() ? DecodeUtf8(s, j) : 0;
    if (const FontAtlas::Glyph* g = atlas.find(cp)) glyph(*g, scale, pen, m, c);
    pen.x += font_->advance(cp, next, size);
  }
}

void UiPass::drawText(Text& text) {
  if (!font_ || text.text().empty()) return;
  const Color c = text.drawColor();
  if (c.a <= 0.002f) return;
  const Color halo = text.outline();
  const std::shared_ptr<const Font>& face = text.sharedFont() ? text.sharedFont() : font_;
  const Font* font = face.get();
  const float size = static_cast<float>(text.resolvedFontSize());
  if (size <= 0) return;
  text.placeLines(lines_);
  const Matrix4& m = text.gameObject()->transform().localToWorldMatrix();
  const FontAtlas& atlas = useFace(face);
  const float scale = size / atlas.pixelHeight;
  const std::string& s = text.text();
  for (const PlacedLine& line : lines_) {
    Vector2 pen = line.baseline;
    size_t i = line.begin;
    while (i < line.end && i < s.size()) {
      const char32_t cp = DecodeUtf8(s, i);
      size_t j = i;
      const char32_t next = j < line.end ? DecodeUtf8(s, j) : 0;
      const FontAtlas::Glyph* g = atlas.find(cp);
      if (!g) g = atlas.find(0xFFFD);
      if (g) glyph(*g, scale, pen, m, c, halo);
      pen.x += font->advance(cp, next, size);
    }
  }
}

UiPass::Clip UiPass::clipOf(const Graphic& graphic) const {
  Clip clip;
  for (const Transform* t = graphic.gameObject()->transform().parent(); t; t = t->parent()) {
    const RectMask2D* mask = t->gameObject()->getComponent<RectMask2D>();
    if (!mask || !mask->enabled()) continue;
    const RectTransform* rt = RectTransform::find(t);
    if (!rt) continue;
    const Rect r = rt->worldRect();
    if (!clip.on) {
      clip.on = true;
      clip.rect = r;
      continue;
    }
    const Vector2 lo = glm::max(clip.rect.min(), r.min());
    const Vector2 hi = glm::max(lo, glm::min(clip.rect.max(), r.max()));
    clip.rect = Rect::fromMinMax(lo, hi);
  }
  return clip;
}

void UiPass::setClip(const Clip& clip) {
  if (clip == clip_) return;
  flush();
  clip_ = clip;
  if (!clip.on) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  const int x0 = static_cast<int>(std::floor(clip.rect.x * pixelsPerUnit_.x));
  const int y0 = static_cast<int>(std::floor(clip.rect.y * pixelsPerUnit_.y));
  const int x1 = static_cast<int>(std::ceil((clip.rect.x + clip.rect.width) * pixelsPerUnit_.x));
  const int y1 = static_cast<int>(std::ceil((clip.rect.y + clip.rect.height) * pixelsPerUnit_.y));
  glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
}

void UiPass::flush() {
  if (vertices_.empty()) return;
  const size_t quads = vertices_.size() / 4;
  glBindVertexArray(vao_);
  if (quads > quadCapacity_) {
    quadCapacity_ = std::max<size_t>(quads, std::max<size_t>(quadCapacity_ * 2, 1024));
    std::vector<uint32_t> indices;
    indices.reserve(quadCapacity_ * 6);
    for (uint32_t q = 0; q < quadCapacity_; ++q) {
      const uint32_t b = q * 4;
      indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
  }
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  if (vertices_.size() > vertexCapacity_) {
    vertexCapacity_ = std::max(vertices_.size(), vertexCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_ * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
  vertices_.clear();
}

void UiPass::begin(int pixelWidth, int pixelHeight, Vector2 screen) {
  glViewport(0, 0, pixelWidth, pixelHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.use();
  glUniform2f(screenUniform_, screen.x, screen.y);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, faces_[0].texture);
  boundFace_ = 0;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  clip_ = {};
  boundIcon_ = 0;
}

void UiPass::draw(Engine& engine, int pixelWidth, int pixelHeight) {
  drawCalls_ = 0;
  UISystem& ui = UISystem::of(engine);
  const auto& list = ui.drawList();
  if (list.empty()) return;
  screen_ = ui.screenSize();
  if (screen_.x <= 0 || screen_.y <= 0) screen_ = {static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)};
  pixelsPerUnit_ = {static_cast<float>(pixelWidth) / screen_.x, static_cast<float>(pixelHeight) / screen_.y};

  begin(pixelWidth, pixelHeight, screen_);

  for (const Ref<Graphic>& ref : list) {
    Graphic* g = ref.get();
    if (!g || !g->gameObject()->activeInHierarchy() || !g->enabled()) continue;
    setClip(clipOf(*g));
    if (auto* image = dynamic_cast<Image*>(g)) drawImage(*image);
    else if (auto* text = dynamic_cast<Text*>(g)) drawText(*text);
  }
  flush();
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace platform::gl
