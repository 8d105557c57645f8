#include "platform/text/font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <unistd.h>

#include "platform/core/file_read.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "platform/text/utf8.h"

// Static linkage keeps these symbols private to this file, so another part of the program
// may carry its own copy of the library without a clash.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace platform {

struct Font::Impl {
  std::vector<uint8_t> bytes;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::fromBytes(std::vector<uint8_t> bytes, std::string label, std::string* error) {
  std::shared_ptr<Font> font(new Font());
  font->label_ = std::move(label);
  Impl& impl = *font->impl_;
  impl.bytes = std::move(bytes);
  // stb_truetype trusts the table directory; refuse anything too short to hold one.
  int offset = impl.bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(impl.bytes.data(), 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&impl.info, impl.bytes.data(), offset)) {
    if (error) *error = font->label_ + ": not a TrueType font";
    return nullptr;
  }
  stbtt_GetFontVMetrics(&impl.info, &impl.ascent, &impl.descent, &impl.lineGap);
  return font;
}

std::shared_ptr<Font> Font::loadFile(const std::filesystem::path& path, std::string* error) {
  // Large CJK fonts run to about 20 MB.
  constexpr std::uintmax_t kMaxFontBytes = std::uintmax_t(64) << 20;
  FileRead read = ReadRegularFile(path, kMaxFontBytes);
  if (read.state != FileReadState::Loaded) {
    if (error) *error = path.string() + ": cannot be read (" + read.error + ")";
    return nullptr;
  }
  std::vector<uint8_t> bytes(read.bytes.begin(), read.bytes.end());
  return fromBytes(std::move(bytes), path.string(), error);
}

namespace {
std::filesystem::path programDirectory() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}
}  // namespace

std::shared_ptr<const Font> Font::findFile(std::string_view fileName,
                                           const std::vector<std::filesystem::path>& systemFolders,
                                           std::string* error) {
  const std::filesystem::path file{std::string(fileName)};
  // A bare name only: a path would let the search step out of the folders it names.
  if (file.empty() || file.has_parent_path() || file.filename() != file) {
    if (error) *error = "\"" + std::string(fileName) + "\" is not a font file name";
    return nullptr;
  }
  std::vector<std::filesystem::path> candidates;
  auto dir = programDirectory();
  if (!dir.empty()) {
    candidates.push_back(dir / file);
    candidates.push_back(dir / "fonts" / file);
  }
  candidates.push_back(Resources::assetsRoot() / "Fonts" / file);
  for (const auto& folder : systemFolders) candidates.push_back(folder / file);
  for (const auto& path : candidates) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    std::string reason;
    if (auto font = loadFile(path, &reason)) return font;
    Log::warning("font: " + reason);
  }
  if (error) *error = std::string(fileName) + " is in none of the font folders";
  return nullptr;
}

std::shared_ptr<const Font> Font::defaultFont() {
  static std::shared_ptr<const Font> cached;
  static bool tried = false;
  if (tried) return cached;
  tried = true;
  cached = findFile("DejaVuSans.ttf", {"/usr/share/fonts/truetype/dejavu"});
  if (!cached)
    Log::warning("font: DejaVu Sans not found (install fonts-dejavu-core or put DejaVuSans.ttf next to the program); "
                 "text is measured with approximate metrics");
  return cached;
}

float Font::scaleFor(float fontSize) const { return stbtt_ScaleForMappingEmToPixels(&impl_->info, fontSize); }

FontVMetrics Font::vmetrics(float fontSize) const {
  float s = scaleFor(fontSize);
  return {impl_->ascent * s, impl_->descent * s, impl_->lineGap * s};
}

float Font::lineHeight(float fontSize) const {
  return (impl_->ascent - impl_->descent + impl_->lineGap) * scaleFor(fontSize);
}

bool Font::hasGlyph(char32_t codepoint) const {
  return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint)) != 0;
}

float Font::advance(char32_t codepoint, char32_t next, float fontSize) const {
  int glyph = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
  int advanceWidth = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advanceWidth, &bearing);
  int kern = 0;
  if (next != 0) kern = stbtt_GetGlyphKernAdvance(&impl_->info, glyph, stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(next)));
  return static_cast<float>(advanceWidth + kern) * scaleFor(fontSize);
}

GlyphBox Font::glyphBox(char32_t codepoint, float fontSize) const {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int glyph = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
  if (!stbtt_GetGlyphBox(&impl_->info, glyph, &x0, &y0, &x1, &y1)) return {};
  float s = scaleFor(fontSize);
  return {x0 * s, y0 * s, x1 * s, y1 * s};
}

float Font::measureLine(std::string_view text, float fontSize) const {
  float width = 0;
  size_t i = 0;
  while (i < text.size()) {
    char32_t cp = DecodeUtf8(text, i);
    if (cp == '\n') break;
    size_t peek = i;
    char32_t next = (peek < text.size()) ? DecodeUtf8(text, peek) : 0;
    if (next == '\n') next = 0;
    width += advance(cp, next, fontSize);
  }
  return width;
}

void Font::breakLines(std::string_view text, float fontSize, float maxWidth, std::vector<TextLine>& out) const {
  out.clear();
  TextLine line{0, 0, 0};
  // The last run of spaces on the current line: where it starts, the width before it, and
  // where the next word begins.
  bool hasSpace = false, lastWasSpace = false;
  size_t spaceStart = 0, resume = 0;
  float spaceWidth = 0;
  auto finish = [&](size_t end) {
    if (lastWasSpace && hasSpace) {
      line.end = spaceStart;
      line.width = spaceWidth;
    } else {
      line.end = end;
    }
    out.push_back(line);
  };
  size_t i = 0;
  while (i < text.size()) {
    size_t at = i;
    char32_t cp = DecodeUtf8(text, i);
    if (cp == '\n') {
      finish(at);
      line = {i, i, 0};
      hasSpace = lastWasSpace = false;
      continue;
    }
    size_t peek = i;
    char32_t next = peek < text.size() ? DecodeUtf8(text, peek) : 0;
    if (next == '\n') next = 0;
    float w = advance(cp, next, fontSize);
    if (cp == ' ') {
      if (!lastWasSpace) {
        spaceStart = at;
        spaceWidth = line.width;
      }
      resume = i;
      hasSpace = lastWasSpace = true;
      line.width += w;  // spaces never force a wrap themselves
      continue;
    }
    if (maxWidth > 0 && line.width + w > maxWidth && at > line.begin) {
      if (hasSpace && spaceStart > line.begin) {
        // Wrap at the last space; the word in progress moves down.
        out.push_back({line.begin, spaceStart, spaceWidth});
        line = {resume, resume, measureLine(text.substr(resume, at - resume), fontSize)};
      } else {
        // One word wider than the line: split it here.
        line.end = at;
        out.push_back(line);
        line = {at, at, 0};
      }
      hasSpace = false;
    }
    lastWasSpace = false;
    line.width += w;
  }
  finish(text.size());
}

Vector2 Font::measure(std::string_view text, float fontSize, float maxWidth, float lineSpacing) const {
  std::vector<TextLine> lines;
  breakLines(text, fontSize, maxWidth, lines);
  float width = 0;
  for (const auto& l : lines) width = std::max(width, l.width);
  return {width, lineHeight(fontSize) * lineSpacing * static_cast<float>(lines.size())};
}

const FontAtlas::Glyph* FontAtlas::find(char32_t codepoint) const {
  auto it = std::lower_bound(glyphs.begin(), glyphs.end(), codepoint,
                             [](const Glyph& g, char32_t cp) { return g.codepoint < cp; });
  return it != glyphs.end() && it->codepoint == codepoint ? &*it : nullptr;
}

FontAtlas Font::bake(float pixelHeight, int atlasSize) const {
  FontAtlas atlas;
  atlas.width = atlas.height = std::max(1, atlasSize);
  atlas.pixelHeight = pixelHeight;
  atlas.pixels.assign(static_cast<size_t>(atlas.width) * static_cast<size_t>(atlas.height), 0);

  struct Range {
    int first, count;
  };
  const Range ranges[] = {{32, 95}, {160, 96}, {0xFFFD, 1}};
  std::vector<stbtt_packedchar> packed[3];
  stbtt_pack_range packRanges[3] = {};
  for (int r = 0; r < 3; ++r) {
    packed[r].resize(static_cast<size_t>(ranges[r].count));
    packRanges[r].font_size = STBTT_POINT_SIZE(pixelHeight);
    packRanges[r].first_unicode_codepoint_in_range = ranges[r].first;
    packRanges[r].num_chars = ranges[r].count;
    packRanges[r].chardata_for_range = packed[r].data();
  }
  stbtt_pack_context context;
  if (stbtt_PackBegin(&context, atlas.pixels.data(), atlas.width, atlas.height, 0, 1, nullptr)) {
    stbtt_PackFontRanges(&context, impl_->bytes.data(), 0, packRanges, 3);
    stbtt_PackEnd(&context);
  }
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < ranges[r].count; ++k) {
      const stbtt_packedchar& p = packed[r][static_cast<size_t>(k)];
      atlas.glyphs.push_back({static_cast<char32_t>(ranges[r].first + k), p.x0, p.y0, p.x1, p.y1, p.xoff, p.yoff,
                              p.xoff2, p.yoff2, p.xadvance});
    }
  return atlas;
}

}  // namespace platform
