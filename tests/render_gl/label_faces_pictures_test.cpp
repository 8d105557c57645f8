// Labels in two faces on one screen: each draws its own glyphs (the interface keeps an atlas per
// font), also when the faces take turns in the draw order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "render_gl/gl_fixture.h"
#include "ui/layouts/layout_kit.h"

namespace velmora::test {
namespace {

using platform::Color;
using platform::Engine;
using platform::Font;
using platform::SceneObject;

constexpr Color kSky{0.05f, 0.05f, 0.08f, 1};
constexpr int kW = 384, kH = 128;
constexpr int kSize = 72;

// A glyph's ink box in pixels (top left origin) for a label centred at a point of the canvas.
struct Ink {
  float x0, y0, x1, y1;
};

class LabelFacePictures : public GlPictureTest {};

TEST_F(LabelFacePictures, EachLabelDrawsTheGlyphsOfItsOwnFace) {
  const std::shared_ptr<const Font> dejavu = Font::defaultFont();
  const std::shared_ptr<const Font> display = layout::DisplayFace();
  ASSERT_TRUE(dejavu && display) << "both fonts installed by scripts/setup";
  // The letter whose ink differs most between the two faces, so a label drawn from the other
  // face's atlas shows.
  const auto box = [](const Font& f, char32_t c) { return f.glyphBox(c, kSize); };
  char letter = 0;
  float most = 0;
  for (char c : std::string("aegsQRW")) {
    const platform::GlyphBox a = box(*dejavu, static_cast<char32_t>(c)), b = box(*display, static_cast<char32_t>(c));
    const float d =
        std::max({std::abs(a.x0 - b.x0), std::abs(a.x1 - b.x1), std::abs(a.y0 - b.y0), std::abs(a.y1 - b.y1)});
    if (d > most) most = d, letter = c;
  }
  ASSERT_GE(most, 6.0f) << "the faces differ plainly";

  const float centres[] = {-128, 0, 128};  // DejaVu, the display face, DejaVu again
  std::vector<platform::Text*> labels;
  TestEngine t([&](Engine& e) {
    SceneObject* cam = e.createObject("Camera");
    cam->addComponent<platform::Camera>()->backgroundColor = kSky;
    SceneObject* c = e.createObject("Canvas");
    c->addComponent<platform::Canvas>()->setReferenceResolution({kW, kH});
    for (int i = 0; i < 3; ++i) {
      SceneObject* o = e.createObject("Label", &c->transform());
      platform::RectTransform::of(*o).setSizeDelta({120, 120});
      platform::RectTransform::of(*o).setAnchoredPosition({centres[i], 0});
      auto* text = o->addComponent<platform::Text>();
      text->setText(std::string(1, letter));
      text->setFontSize(kSize);
      text->setAlignment(platform::TextAnchor::MiddleCenter);
      text->setColor(Color::white());
      if (i == 1) text->setFont(display);
      labels.push_back(text);
    }
  });
  const Picture p = render(t, kW, kH);
  p.save("ui_label_faces");

  std::vector<Ink> inks;
  for (int i = 0; i < 3; ++i) {
    std::vector<platform::PlacedLine> lines;
    labels[static_cast<size_t>(i)]->placeLines(lines);
    ASSERT_EQ(lines.size(), 1u);
    const platform::GlyphBox g = box(*labels[static_cast<size_t>(i)]->font(), static_cast<char32_t>(letter));
    const float cx = kW * 0.5f + centres[i], cy = kH * 0.5f;
    inks.push_back({cx + lines[0].baseline.x + g.x0, cy - (lines[0].baseline.y + g.y1), cx + lines[0].baseline.x + g.x1,
                    cy - (lines[0].baseline.y + g.y0)});
  }
  const auto lit = [&](int x, int y) { return ColorDistance(p.at(x, y), kSky) > 0.1f; };
  int stray = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      bool inside = false;
      for (const Ink& k : inks) inside |= x >= k.x0 - 2 && x <= k.x1 + 2 && y >= k.y0 - 2 && y <= k.y1 + 2;
      if (!inside && lit(x, y)) ++stray;
    }
  EXPECT_EQ(stray, 0) << "pixels lit outside the glyphs' ink boxes";
  // The ink reaches every side of its own face's box: a glyph from the other face would fall
  // short of some side by more than these 3 pixels.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i == 1 ? "display face" : "DejaVu Sans");
    const Ink& k = inks[static_cast<size_t>(i)];
    int left = 0, right = 0, top = 0, bottom = 0;
    for (int y = static_cast<int>(k.y0) - 2; y <= static_cast<int>(k.y1) + 2; ++y)
      for (int x = static_cast<int>(k.x0) - 2; x <= static_cast<int>(k.x1) + 2; ++x) {
        if (!lit(x, y)) continue;
        left += x <= k.x0 + 3, right += x >= k.x1 - 3, top += y <= k.y0 + 3, bottom += y >= k.y1 - 3;
      }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
    EXPECT_GT(top, 0);
    EXPECT_GT(bottom, 0);
  }
}

}  // namespace
}  // namespace velmora::test
