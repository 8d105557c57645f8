#pragma once
// TrueType fonts through stb_truetype: metrics for laying out labels now, glyph boxes and a
// baked coverage atlas for the renderer.
//
// Sizes are font sizes in layout units: the em square is `fontSize` units tall (the usual
// UI-toolkit meaning). Every length returned is in the same units, y up from the baseline.
//
//   auto font = Font::defaultFont();            // DejaVu Sans; null when no copy is found
//   float w = font->measureLine("Tap to Start", 60);
//   font->breakLines(text, 40, 800, lines);      // wrapping at spaces

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace platform {

struct FontVMetrics {
  float ascent = 0;   // above the baseline, > 0
  float descent = 0;  // below the baseline, < 0
  float lineGap = 0;
};

// A glyph's ink box relative to the pen position on the baseline (y up).
struct GlyphBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// One laid-out line: the byte range [begin, end) of the source text and its advance width.
// Trailing spaces at a wrap are left out of the range.
struct TextLine {
  size_t begin = 0;
  size_t end = 0;
  float width = 0;
};

// A coverage bitmap (one byte per pixel, row 0 at the top) with the placement of every glyph.
struct FontAtlas {
  struct Glyph {
    char32_t codepoint = 0;
    uint16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixel box in the bitmap
    float xoff = 0, yoff = 0;                 // top-left corner from the pen, y down (pixels)
    float xoff2 = 0, yoff2 = 0;               // bottom-right corner from the pen, y down
    float xadvance = 0;
  };
  int width = 0;
  int height = 0;
  float pixelHeight = 0;  // the em size the glyphs were rasterised at
  std::vector<uint8_t> pixels;
  std::vector<Glyph> glyphs;  // sorted by code point
  const Glyph* find(char32_t codepoint) const;  // nullptr when not baked
};

class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Null with a reason when the file is missing or not a font.
  static std::shared_ptr<Font> loadFile(const std::filesystem::path& path, std::string* error = nullptr);
  static std::shared_ptr<Font> fromBytes(std::vector<uint8_t> bytes, std::string label, std::string* error = nullptr);
  // A font file by name, from the first of: a copy next to the program (or in its fonts/
  // folder), the assets folder's Fonts/, then each of `systemFolders` in order. Null when none
  // loads, with the reason in `error` (a file that exists but does not load is logged). Loads
  // anew on every call: keep what it returns.
  static std::shared_ptr<const Font> findFile(std::string_view fileName,
                                              const std::vector<std::filesystem::path>& systemFolders,
                                              std::string* error = nullptr);
  // DejaVu Sans, found as findFile finds it, with the system's fonts-dejavu-core last. Loaded
  // once; null when none exists.
  static std::shared_ptr<const Font> defaultFont();

  const std::string& label() const { return label_; }
  float scaleFor(float fontSize) const;  // font units to layout units
  FontVMetrics vmetrics(float fontSize) const;
  float lineHeight(float fontSize) const;  // ascent - descent + line gap
  bool hasGlyph(char32_t codepoint) const;
  // Advance of one glyph, plus the kerning towards `next` (0: none).
  float advance(char32_t codepoint, char32_t next, float fontSize) const;
  GlyphBox glyphBox(char32_t codepoint, float fontSize) const;

  // Advance width of one line (text past a '\n' is ignored).
  float measureLine(std::string_view utf8, float fontSize) const;
  // Lines at each '\n'; with maxWidth > 0 also at spaces, so that no line is wider than
  // maxWidth where a space allows it; a word wider than maxWidth is split between characters.
  // `out` is cleared first. An empty text gives one empty line.
  void breakLines(std::string_view utf8, float fontSize, float maxWidth, std::vector<TextLine>& out) const;
  // Width of the widest line and the height of all lines (line height × spacing per line).
  Vector2 measure(std::string_view utf8, float fontSize, float maxWidth = 0, float lineSpacing = 1) const;

  // Rasterises the printable ASCII and Latin-1 ranges (plus U+FFFD) at an em size of
  // pixelHeight into an atlas of atlasSize × atlasSize pixels. Glyphs that do not fit keep an
  // empty box; a larger atlasSize takes them.
  FontAtlas bake(float pixelHeight, int atlasSize = 512) const;

 private:
  struct Impl;
  Font();
  std::unique_ptr<Impl> impl_;
  std::string label_;
};

}  // namespace platform
