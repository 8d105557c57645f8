// The shop's four block-style icons, baked by the renderer from the real templates and
// catalogue: each style looks like itself (in a theme's colours, never a white or grey slab),
// no two are alike, and the glowing styles carry a halo into the gap above their blocks.

#include <gtest/gtest.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/desktop/render/gl_icon_baker.h"
#include "platform/desktop/render/gl_world_pass.h"
#include "render_gl/gl_fixture.h"

namespace velmora::test {
namespace {

using platform::gl::IconBaker;
constexpr int kSize = IconBaker::kSize;

struct Icon {
  std::vector<uint8_t> rgba;  // bottom row first, as GL keeps it
  // 0..1, x from the left, y from the top.
  float at(int x, int y, int c) const {
    return static_cast<float>(rgba[(static_cast<size_t>(kSize - 1 - y) * kSize + static_cast<size_t>(x)) * 4 +
                                   static_cast<size_t>(c)]) /
           255.0f;
  }
};

class BlockStyleIcons : public GlPictureTest {
 protected:
  void SetUp() override {
    GlPictureTest::SetUp();
    std::string error;
    ASSERT_TRUE(world_.init(error)) << error;
  }
  Icon bake(const std::string& sprite) {
    IconBaker baker;
    baker.setCacheDirectory(dir_.path() / "icons");
    Icon icon;
    const GLuint texture = baker.texture(engine_.engine(), world_, sprite);
    if (!texture) return icon;
    icon.rgba.resize(static_cast<size_t>(kSize) * kSize * 4);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, icon.rgba.data());
    Picture p{kSize, kSize, {}};
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        for (int c = 0; c < 4; ++c) p.rgba.push_back(static_cast<uint8_t>(std::lround(icon.at(x, y, c) * 255)));
    p.save("icon_" + sprite.substr(sprite.rfind('/') + 1));
    return icon;
  }

  TempDir dir_;
  TestEngine engine_;
  platform::gl::WorldPass world_;
};

// Pixels where two icons clearly differ (a channel by more than a tenth).
int Differing(const Icon& a, const Icon& b) {
  int n = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float most = 0;
      for (int c = 0; c < 3; ++c) most = std::max(most, std::fabs(a.at(x, y, c) - b.at(x, y, c)));
      n += most > 0.1f;
    }
  return n;
}

float Saturation(const Icon& icon, int x, int y) {
  const float r = icon.at(x, y, 0), g = icon.at(x, y, 1), b = icon.at(x, y, 2);
  const float hi = std::max({r, g, b}), lo = std::min({r, g, b});
  return hi > 0 ? (hi - lo) / hi : 0;
}

float Distance(const Icon& icon, int x, int y, int x2, int y2) {
  float most = 0;
  for (int c = 0; c < 3; ++c) most = std::max(most, std::fabs(icon.at(x, y, c) - icon.at(x2, y2, c)));
  return most;
}

// The row of the blocks' upper edge in the middle column of a style without a halo (every
// style has the same blocks, framed alike).
int UpperEdge(const Icon& plain) {
  int edge = 0;
  while (edge < kSize - 1 && Distance(plain, kSize / 2, edge, 2, 2) < 0.3f) ++edge;
  return edge;
}

// Pixels of the band just above that edge (the gap's lowest rows, middle half) that stand out
// from the sky in the icon's top corner.
int LitAboveTheBlocks(const Icon& icon, int edge) {
  int lit = 0;
  for (int y = std::max(0, edge - 14); y < edge - 3; ++y)
    for (int x = kSize / 4; x < kSize * 3 / 4; ++x) lit += Distance(icon, x, y, 2, 2) > 0.04f;
  return lit;
}

TEST_F(BlockStyleIcons, EachStyleShowsItselfInColourAndNoTwoAreAlike) {
  const char* const styles[] = {"b_1", "b_2", "b_3", "b_4"};
  const bool glowing[] = {false, false, true, true};
  std::vector<Icon> icons;
  for (const char* style : styles) {
    SCOPED_TRACE(style);
    icons.push_back(bake(std::string("Sprites/Icons/Blocks/") + style));
    const Icon& icon = icons.back();
    ASSERT_FALSE(icon.rgba.empty()) << "baked";
    // The blocks fill the lower part: in the palette's colour, not a white or grey slab.
    EXPECT_GT(Saturation(icon, kSize / 2, kSize * 7 / 8), 0.35f);
    EXPECT_GT(icon.at(kSize / 2, kSize * 7 / 8, 3), 0.99f) << "opaque";
  }
  for (size_t i = 0; i < icons.size(); ++i)
    for (size_t j = i + 1; j < icons.size(); ++j) {
      const int d = Differing(icons[i], icons[j]);
      EXPECT_GT(d, kSize * kSize / 100) << styles[i] << " and " << styles[j] << " look alike";
    }
  ASSERT_GT(UpperEdge(icons[0]), kSize / 4) << "the gap above the blocks is in the picture";
  ASSERT_LT(UpperEdge(icons[0]), kSize * 3 / 4);
  for (size_t i = 0; i < icons.size(); ++i) {
    SCOPED_TRACE(styles[i]);
    const int lit = LitAboveTheBlocks(icons[i], UpperEdge(icons[0]));
    // The band holds 11 rows of half the icon's width: a fifth of it at least is lit.
    if (glowing[i]) EXPECT_GT(lit, 11 * kSize / 2 / 5) << "a glowing style's light spills into the gap";
    else EXPECT_LT(lit, kSize / 8) << "a plain style's gap is its sky";
  }
}

}  // namespace
}  // namespace velmora::test
