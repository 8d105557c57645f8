// The outline channel baked beside a font atlas's letters: it reaches as far as the outline
// does around every glyph, in every direction, and no further.

#include <gtest/gtest.h>

#include "platform/desktop/render/glyph_halo.h"

namespace velmora::test {
namespace {

using platform::FontAtlas;

// A 64 x 64 atlas with one glyph: a solid 4 x 4 square at (20, 20).
FontAtlas squareAtlas() {
  FontAtlas a;
  a.width = a.height = 64;
  a.pixels.assign(64 * 64, 0);
  for (int y = 20; y < 24; ++y)
    for (int x = 20; x < 24; ++x) a.pixels[static_cast<size_t>(y) * 64 + static_cast<size_t>(x)] = 255;
  FontAtlas::Glyph g;
  g.codepoint = 'a';
  g.x0 = 20, g.y0 = 20, g.x1 = 24, g.y1 = 24;
  a.glyphs.push_back(g);
  return a;
}

uint8_t letter(const std::vector<uint8_t>& rg, int x, int y) { return rg[(static_cast<size_t>(y) * 64 + x) * 2]; }
uint8_t outline(const std::vector<uint8_t>& rg, int x, int y) { return rg[(static_cast<size_t>(y) * 64 + x) * 2 + 1]; }

TEST(GlyphHalo, KeepsTheLettersAndReachesTheOutlinesWidthAroundThem) {
  const FontAtlas a = squareAtlas();
  const std::vector<uint8_t> rg = platform::gl::withGlyphHalo(a, 5.0f);
  ASSERT_EQ(rg.size(), 64u * 64u * 2u);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(letter(rg, x, y), a.pixels[static_cast<size_t>(y) * 64 + x]) << x << "," << y;

  struct Case {
    const char* where;
    int x, y;
    bool outlined;
  };
  const Case cases[] = {
      {"inside", 21, 21, true},          {"left, touching", 19, 21, true},  {"left, at the full reach", 16, 22, true},
      {"right, at the full reach", 27, 22, true}, {"above, at the full reach", 22, 16, true},
      {"below, at the full reach", 22, 27, true}, {"diagonal, within reach", 26, 26, true},
      {"left, beyond reach", 13, 22, false},  {"right, beyond reach", 30, 22, false},
      {"below, beyond reach", 22, 30, false}, {"diagonal, beyond reach", 29, 29, false},
      {"far off", 50, 50, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    if (c.outlined) EXPECT_GT(outline(rg, c.x, c.y), 200) << "the outline there";
    else EXPECT_EQ(outline(rg, c.x, c.y), 0) << "clear there";
  }
}

TEST(GlyphHalo, AnEmptyOrShortAtlasBakesClear) {
  FontAtlas a = squareAtlas();
  a.pixels.resize(10);  // fewer texels than the size says: nothing read past them
  const std::vector<uint8_t> rg = platform::gl::withGlyphHalo(a, 5.0f);
  ASSERT_EQ(rg.size(), 64u * 64u * 2u);
  for (uint8_t v : rg) ASSERT_EQ(v, 0);
}

}  // namespace
}  // namespace velmora::test
