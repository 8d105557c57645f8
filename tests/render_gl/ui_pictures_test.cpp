// The interface over the world: images (colour, rounded corners, fill), labels, draw order
// and masks, scaled from the canvas's reference resolution.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "render_gl/gl_fixture.h"

namespace velmora::test {
namespace {

using platform::Color;
using platform::Engine;
using platform::SceneObject;
using platform::Vector2;

constexpr Color kSky{0.05f, 0.05f, 0.08f, 1};
constexpr Color kRed{0.9f, 0.1f, 0.1f, 1};
constexpr Color kBlue{0.1f, 0.2f, 0.9f, 1};

SceneObject* addCanvas(Engine& e, int order = 0, Vector2 reference = {128, 128}) {
  if (!platform::RenderWorld::of(e).mainCamera()) {
    SceneObject* cam = e.createObject("Camera");
    cam->addComponent<platform::Camera>()->backgroundColor = kSky;
  }
  SceneObject* o = e.createObject("Canvas");
  auto* canvas = o->addComponent<platform::Canvas>();
  canvas->setReferenceResolution(reference);
  canvas->setSortingOrder(order);
  return o;
}

// An image centred at a point of the canvas (layout units from its centre).
platform::Image* addImage(SceneObject* parent, Vector2 at, Vector2 size, Color colour, std::string sprite = {}) {
  SceneObject* o = parent->engine().createObject("Image", &parent->transform());
  auto& rt = platform::RectTransform::of(*o);
  rt.setSizeDelta(size);
  rt.setAnchoredPosition(at);
  auto* image = o->addComponent<platform::Image>();
  image->setColor(colour);
  if (!sprite.empty()) image->setSprite(std::move(sprite));
  return image;
}

class UiPictures : public GlPictureTest {};

TEST_F(UiPictures, ImagesDrawWhereTheirRectanglesAreAndLaterSiblingsOnTop) {
  TestEngine t([](Engine& e) {
    SceneObject* c = addCanvas(e);
    addImage(c, {0, 0}, {80, 80}, kRed);
    addImage(c, {20, 20}, {40, 40}, kBlue);  // up and right, over the red one
  });
  const Picture p = render(t);
  p.save("ui_images");
  EXPECT_LT(ColorDistance(p.at(40, 88), kRed), 0.02f) << "lower left: red";
  EXPECT_LT(ColorDistance(p.at(84, 44), kBlue), 0.02f) << "upper right: blue on top";
  EXPECT_LT(ColorDistance(p.at(4, 4), kSky), 0.02f) << "outside: the world";
}

TEST_F(UiPictures, CanvasesDrawInSortingOrderWhateverTheirCreationOrder) {
  TestEngine t([](Engine& e) {
    addImage(addCanvas(e, 5), {0, 0}, {60, 60}, kBlue);
    addImage(addCanvas(e, 1), {0, 0}, {100, 100}, kRed);
  });
  const Picture p = render(t);
  EXPECT_LT(ColorDistance(p.at(64, 64), kBlue), 0.02f) << "order 5 over order 1";
  EXPECT_LT(ColorDistance(p.at(20, 64), kRed), 0.02f) << "order 1 shows around it";
}

TEST_F(UiPictures, CanvasScalesFromItsReferenceResolution) {
  // A 64 × 64 design drawn on a 128 × 128 screen: everything twice as large.
  TestEngine t([](Engine& e) { addImage(addCanvas(e, 0, {64, 64}), {0, 0}, {32, 32}, kRed); });
  const Picture p = render(t);
  EXPECT_LT(ColorDistance(p.at(36, 64), kRed), 0.02f) << "32 units wide is 64 pixels";
  EXPECT_LT(ColorDistance(p.at(28, 64), kSky), 0.02f);
}

TEST_F(UiPictures, OnAHighDensityFramebufferTheInterfaceKeepsItsSizeOnScreen) {
  // A window of 64 × 64 points drawn at 128 × 128 pixels: the same layout, twice the pixels.
  TestEngine t([](Engine& e) { addImage(addCanvas(e, 0, {64, 64}), {0, 0}, {32, 32}, kRed); });
  const Picture p = render(t, 128, 128, {64, 64});
  EXPECT_LT(ColorDistance(p.at(34, 64), kRed), 0.02f) << "half the window wide";
  EXPECT_LT(ColorDistance(p.at(30, 64), kSky), 0.02f);
}

TEST_F(UiPictures, RoundedSpritesCutTheirCornersByTheCornerFactor) {
  struct Case {
    const char* sprite;
    float cornerFactor;
    bool cornerCut;
  } cases[] = {
      {"", 1, false},
      {"Sprites/UI/RoundedPanel", 1, true},
      {"Sprites/UI/RoundedPanel", 8, false},  // corners an eighth of their size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sprite) + " factor " + std::to_string(c.cornerFactor));
    TestEngine t([&](Engine& e) {
      addImage(addCanvas(e), {0, 0}, {100, 100}, kRed, c.sprite)->setCornerFactor(c.cornerFactor);
    });
    const Picture p = render(t);
    const Color corner = p.at(16, 16);  // 2 px inside the top left corner
    EXPECT_EQ(ColorDistance(corner, kSky) < 0.05f, c.cornerCut);
    EXPECT_LT(ColorDistance(p.at(64, 16), kRed), 0.02f) << "the edge between the corners is drawn";
  }
}

TEST_F(UiPictures, FilledImagesShowOnlyTheirFillAmount) {
  using platform::FillMethod;
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    Vector2 shown, hidden;  // pixels, y from the top
  } cases[] = {
      {FillMethod::Horizontal, 0, 0.5f, {40, 64}, {88, 64}},
      {FillMethod::Horizontal, 1, 0.5f, {88, 64}, {40, 64}},
      {FillMethod::Vertical, 0, 0.25f, {64, 100}, {64, 60}},
      {FillMethod::Radial360, 2, 0.25f, {88, 40}, {40, 40}},  // from the top, clockwise: upper right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.origin);
    TestEngine t([&](Engine& e) {
      auto* image = addImage(addCanvas(e), {0, 0}, {100, 100}, kRed);
      image->setType(platform::ImageType::Filled);
      image->setFillMethod(c.method);
      image->setFillOrigin(c.origin);
      image->setFillAmount(c.amount);
    });
    const Picture p = render(t);
    if (c.method == FillMethod::Radial360) p.save("ui_fill_radial");
    EXPECT_LT(ColorDistance(p.at(static_cast<int>(c.shown.x), static_cast<int>(c.shown.y)), kRed), 0.02f);
    EXPECT_LT(ColorDistance(p.at(static_cast<int>(c.hidden.x), static_cast<int>(c.hidden.y)), kSky), 0.02f);
  }
}

TEST_F(UiPictures, LabelsDrawTheirTextInTheirColourOverImages) {
  TestEngine t([](Engine& e) {
    SceneObject* c = addCanvas(e);
    addImage(c, {0, 0}, {120, 60}, kBlue);
    SceneObject* o = e.createObject("Label", &c->transform());
    platform::RectTransform::of(*o).setSizeDelta({120, 60});
    auto* text = o->addComponent<platform::Text>();
    text->setText("Velmora");
    text->setFontSize(28);
    text->setAlignment(platform::TextAnchor::MiddleCenter);
    text->setColor(Color::white());
  });
  const Picture p = render(t);
  p.save("ui_label");
  EXPECT_GT(p.spread(10, 50, 118, 78), 0.5f) << "glyphs stand out of the panel";
  const Color brightest = [&] {
    Color best = kBlue;
    for (int y = 50; y < 78; ++y)
      for (int x = 10; x < 118; ++x)
        if (p.at(x, y).r > best.r) best = p.at(x, y);
    return best;
  }();
  EXPECT_GT(brightest.r, 0.9f) << "white text at the heart of its strokes";
  EXPECT_LT(ColorDistance(p.at(64, 40), kBlue), 0.02f) << "above the line: the panel only";
}

// An outline keeps a white label and a coloured icon readable over any colour behind them:
// without one they vanish into a white or matching backdrop.
TEST_F(UiPictures, OutlinesKeepLabelsAndIconsReadableOverAnyBackdrop) {
  const Color halo{0.04f, 0.04f, 0.05f, 0.8f};
  auto luminance = [](const Color& c) { return 0.2126f * c.r * c.r + 0.7152f * c.g * c.g + 0.0722f * c.b * c.b; };
  // The darkest against the brightest pixel over a box, as a luminance ratio.
  auto contrast = [&](const Picture& p, int x0, int y0, int x1, int y1) {
    float lo = 2, hi = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) lo = std::min(lo, luminance(p.at(x, y))), hi = std::max(hi, luminance(p.at(x, y)));
    return (hi + 0.05f) / (lo + 0.05f);
  };
  struct Case {
    const char* name;
    Color backdrop;
  };
  const Case cases[] = {{"white", Color::white()}, {"gold", {1.0f, 0.706f, 0.235f, 1}}, {"black", {0, 0, 0, 1}}};
  for (const Case& c : cases) {
    for (bool outlined : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (outlined ? ", outlined" : ", plain"));
      TestEngine t([&](Engine& e) {
        SceneObject* canvas = addCanvas(e);
        addImage(canvas, {0, 0}, {128, 128}, c.backdrop);
        SceneObject* o = e.createObject("Label", &canvas->transform());
        platform::RectTransform::of(*o).setSizeDelta({120, 60});
        platform::RectTransform::of(*o).setAnchoredPosition({0, 30});
        auto* text = o->addComponent<platform::Text>();
        text->setText("88");
        text->setFontSize(40);
        text->setAlignment(platform::TextAnchor::MiddleCenter);
        text->setColor(Color::white());
        platform::Image* coin = addImage(canvas, {0, -34}, {40, 40}, {1.0f, 0.706f, 0.235f, 1}, "Sprites/Icons/UI/Coin");
        if (outlined) text->setOutline(halo), coin->setOutline(halo);
      });
      const Picture p = render(t);
      p.save(std::string("ui_outline_") + c.name + (outlined ? "_on" : "_off"));
      const float label = contrast(p, 10, 10, 118, 60), icon = contrast(p, 40, 74, 88, 122);
      if (outlined) {
        EXPECT_GE(label, 4.5f) << "the label";
        EXPECT_GE(icon, 3.0f) << "the coin";
      } else if (c.backdrop == Color::white()) {
        EXPECT_LT(label, 1.5f) << "white on white: the fault an outline mends";
      }
    }
  }
}

// Small labels come from the atlas's smallest mips, where neighbouring glyphs must not bleed in.
TEST_F(UiPictures, SmallLabelsLeaveNothingBesideTheirGlyphs) {
  for (const char* letter : {"i", "l", "j", "."}) {
    SCOPED_TRACE(letter);
    platform::Text* text = nullptr;
    TestEngine t([&](Engine& e) {
      SceneObject* o = e.createObject("Label", &addCanvas(e)->transform());
      platform::RectTransform::of(*o).setSizeDelta({120, 40});
      text = o->addComponent<platform::Text>();
      text->setText(letter);
      text->setFontSize(9);
      text->setAlignment(platform::TextAnchor::MiddleCenter);
    });
    const Picture p = render(t);
    ASSERT_NE(text->font(), nullptr);
    std::vector<platform::PlacedLine> lines;
    text->placeLines(lines);
    ASSERT_EQ(lines.size(), 1u);
    const platform::GlyphBox ink = text->font()->glyphBox(static_cast<char32_t>(letter[0]), 9);
    // Local space is screen pixels around the centre here (a 128 canvas on a 128 screen).
    const float x0 = 64 + lines[0].baseline.x + ink.x0 - 2, x1 = 64 + lines[0].baseline.x + ink.x1 + 2;
    const float top = 64 - (lines[0].baseline.y + ink.y1) - 2, bottom = 64 - (lines[0].baseline.y + ink.y0) + 2;
    int stray = 0;
    for (int y = 44; y < 84; ++y)
      for (int x = 4; x < 124; ++x) {
        const bool inside = x >= x0 && x <= x1 && y >= top && y <= bottom;
        if (!inside && ColorDistance(p.at(x, y), kSky) > 0.03f) ++stray;
      }
    EXPECT_EQ(stray, 0) << "pixels lit outside the glyph's ink box";
    const int bx0 = static_cast<int>(x0), by0 = static_cast<int>(top);
    const int bx1 = static_cast<int>(x1) + 1, by1 = static_cast<int>(bottom) + 1;
    EXPECT_GT(p.spread(bx0, by0, bx1, by1), 0.3f) << "the glyph itself is drawn";
  }
}

TEST_F(UiPictures, AMaskClipsItsChildren) {
  TestEngine t([](Engine& e) {
    SceneObject* c = addCanvas(e);
    platform::Image* frame = addImage(c, {0, 0}, {60, 60}, kBlue);
    frame->gameObject()->addComponent<platform::RectMask2D>();
    addImage(frame->gameObject(), {0, 0}, {120, 120}, kRed);
  });
  const Picture p = render(t);
  EXPECT_LT(ColorDistance(p.at(64, 64), kRed), 0.02f);
  EXPECT_LT(ColorDistance(p.at(20, 64), kSky), 0.02f) << "outside the mask nothing of the child";
}

TEST_F(UiPictures, CanvasGroupAlphaFadesItsBranch) {
  TestEngine t([](Engine& e) {
    SceneObject* c = addCanvas(e);
    auto* image = addImage(c, {0, 0}, {100, 100}, Color::white());
    image->gameObject()->addComponent<platform::CanvasGroup>()->setAlpha(0.5f);
  });
  const Color mid = render(t).at(64, 64);
  EXPECT_NEAR(mid.r, 0.5f * 1 + 0.5f * kSky.r, 0.02f);
}

TEST_F(UiPictures, IconSpritesArePicturesNotPlainTiles) {
  for (const char* sprite : {"Sprites/Icons/UI/Coin", "Sprites/Icons/UI/Heart", "Sprites/Icons/UI/Lock",
                             "Sprites/Icons/Powerups/Shield", "Sprites/Icons/PlayerSkins/Comet",
                             "Sprites/Icons/Blocks/b_2", "Sprites/Icons/Themes/b_1__c_1",
                             "Sprites/Icons/PlayerSkins/NoSuchSkin", "Sprites/Icons/Settings/MusicOn"}) {
    SCOPED_TRACE(sprite);
    TestEngine t([&](Engine& e) { addImage(addCanvas(e), {0, 0}, {100, 100}, Color::white(), sprite); });
    const Picture p = render(t);
    std::string name = std::string("ui_icon_") + (std::string(sprite).substr(std::string(sprite).rfind('/') + 1));
    p.save(name);
    EXPECT_LT(ColorDistance(p.at(15, 15), kSky), 0.05f) << "the corner of the tile is empty";
    EXPECT_GT(p.spread(14, 14, 114, 114), 0.3f) << "a picture, not a flat tile";
  }
}

// Content icons come from the catalogue's own templates and palettes.
TEST_F(UiPictures, ThemeIconsShowTheThemeBackgroundAndTheBlockInItsFirstPaletteColour) {
  TestEngine t([](Engine& e) { addImage(addCanvas(e), {0, 0}, {100, 100}, Color::white(), "Sprites/Icons/Themes/b_1__c_1"); });
  const Picture p = render(t);
  Color block, background;
  ASSERT_TRUE(Color::parseHex("#E0803A", block));  // Daybreak's first palette, Apricot
  ASSERT_TRUE(Color::parseHex("#FDF0E1", background));
  EXPECT_LT(ColorDistance(p.at(20, 64), background), 0.03f) << "the theme's background beside the blocks";
  float closest = 1;
  for (int y = 14; y < 114; ++y)
    for (int x = 14; x < 114; ++x) closest = std::min(closest, ColorDistance(p.at(x, y), block));
  EXPECT_LT(closest, 0.12f) << "the blocks lit in the palette's block colour";
}

}  // namespace
}  // namespace velmora::test
