// Pickups drawn in the real main scene: each reads as the interface's icon of what it gives
// (the same hue, bright rather than murky), stands apart from every theme's sky and blocks,
// and keeps a size a player can read in a landscape window.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "data/database_manager.h"
#include "flow/flow_fixture.h"
#include "platform/core/templates.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "render_gl/gl_fixture.h"
#include "ui/ui_manager.h"

namespace velmora::test {
namespace {

using platform::Color;
using platform::SceneObject;
using platform::Vector2;
using platform::Vector3;

const char* const kThemes[] = {"c_1", "c_2", "c_3", "c_4", "c_5", "c_6", "c_7", "c_8", "c_9"};

// A pickup and the interface image that stands for it.
struct Kind {
  const char* name;  // its template under Prefabs/Collectibles/
  std::function<platform::Image*(UIManager&)> icon;
};

platform::Image* ImageAt(const platform::Ref<SceneObject>& root, std::initializer_list<const char*> path) {
  platform::Transform* t = root ? &root->transform() : nullptr;
  for (const char* name : path) t = t ? t->find(name) : nullptr;
  return t ? t->gameObject()->getComponent<platform::Image>() : nullptr;
}

const Kind kKinds[] = {
    {"Score2x", [](UIManager& ui) { return ImageAt(ui.score2x.powerupUI, {"Icon"}); }},
    {"CurrencyBundle", [](UIManager& ui) { return ImageAt(ui.gameHUD, {"Coins", "Coin"}); }},
    {"KeysBundle", [](UIManager& ui) { return ImageAt(ui.currencyPanel, {"KeyIcon"}); }},
    {"ExtraLife", [](UIManager& ui) { return ImageAt(ui.gameHUD, {"Lives", "Heart"}); }},
    {"Shield", [](UIManager& ui) { return ImageAt(ui.shield.powerupUI, {"Icon"}); }},
};

struct Hsv {
  float h = 0, s = 0, v = 0;  // degrees, 0..1, 0..1
};
Hsv ToHsv(const Color& c) {
  const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b}), d = hi - lo;
  Hsv out{0, hi > 0 ? d / hi : 0, hi};
  if (d <= 1e-5f) return out;
  if (hi == c.r) out.h = 60 * std::fmod((c.g - c.b) / d + 6, 6.0f);
  else if (hi == c.g) out.h = 60 * ((c.b - c.r) / d + 2);
  else out.h = 60 * ((c.r - c.g) / d + 4);
  return out;
}
float HueGap(float a, float b) {
  const float d = std::fabs(a - b);
  return std::min(d, 360 - d);
}

float Luminance(const Color& c) {
  auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float Contrast(const Color& a, const Color& b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The pixels of a box that are not the sky behind it.
struct Patch {
  Color colour;        // the mean of its coloured pixels (saturated, not the white of a mark)
  Color brightest;     // the mean of the brightest tenth of them
  int rows = 0;        // rows holding any of its pixels
  int pixels = 0;
  std::vector<Color> all;

  // The share of its pixels that a surround of colour c would not swallow: a luminance
  // contrast of 3:1 with it, or a clearly other hue.
  float shareApartFrom(const Color& c) const {
    if (all.empty()) return 0;
    const Hsv around = ToHsv(c);
    const auto n = std::count_if(all.begin(), all.end(), [&](const Color& px) {
      const Hsv h = ToHsv(px);
      return Contrast(px, c) >= 3.0f || (h.s >= 0.3f && around.s >= 0.3f && HueGap(h.h, around.h) >= 30.0f);
    });
    return static_cast<float>(n) / static_cast<float>(all.size());
  }
};
Patch PatchOf(const Picture& p, int x0, int y0, int x1, int y1, const Color& sky) {
  Patch out;
  std::vector<Color> coloured;
  int top = p.height, bottom = -1;
  for (int y = std::max(0, y0); y < std::min(p.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(p.width, x1); ++x) {
      const Color c = p.at(x, y);
      if (ColorDistance(c, sky) < 0.12f) continue;
      ++out.pixels;
      out.all.push_back(c);
      top = std::min(top, y), bottom = std::max(bottom, y);
      if (ToHsv(c).s >= 0.35f) coloured.push_back(c);
    }
  out.rows = bottom >= top ? bottom - top + 1 : 0;
  if (coloured.empty()) return out;
  Color sum{0, 0, 0, 0};
  for (const Color& c : coloured) sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 1};
  const float n = static_cast<float>(coloured.size());
  out.colour = {sum.r / n, sum.g / n, sum.b / n, 1};
  std::sort(coloured.begin(), coloured.end(), [](const Color& a, const Color& b) { return Luminance(a) > Luminance(b); });
  const size_t top10 = std::max<size_t>(1, coloured.size() / 10);
  Color bright{0, 0, 0, 0};
  for (size_t i = 0; i < top10; ++i) bright = {bright.r + coloured[i].r, bright.g + coloured[i].g, bright.b + coloured[i].b, 1};
  out.brightest = {bright.r / static_cast<float>(top10), bright.g / static_cast<float>(top10),
                   bright.b / static_cast<float>(top10), 1};
  return out;
}

// Where a world point lands in a width x height picture of the main camera (pixels, top left).
Vector2 ScreenPoint(platform::Engine& e, Vector3 world, int width, int height) {
  const platform::Camera* camera = platform::RenderWorld::of(e).mainCamera();
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const platform::Vector4 clip = camera->projectionMatrix(aspect) * camera->viewMatrix() * platform::Vector4(world, 1);
  return {(clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width),
          (0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(height)};
}

// The camera's background as the picture shows it (tinted by the colour filter).
Color SkyOf(platform::Engine& e) {
  Color bg = platform::RenderWorld::of(e).mainCamera()->backgroundColor;
  if (const auto* v = platform::RenderWorld::of(e).activeVolume()) {
    const Color f = v->profile()->colorGrading.colorFilter;
    bg = {bg.r * f.r, bg.g * f.g, bg.b * f.b, 1};
  }
  return bg;
}

class PickupPictures : public GlPictureTest {
 protected:
  // A run on a theme, flown for a second; then the corridor is hidden and one pickup of each
  // kind stands in a row ahead of the avatar, facing the camera, with the interface's icon of
  // each drawn in a row of their own at the bottom of the screen.
  struct Scene {
    std::unique_ptr<Game> game;
    std::vector<platform::Ref<SceneObject>> pickups;
    std::vector<Vector2> iconCentres;  // pixels, top left origin
    float iconSize = 0;                // pixels
  };
  static Scene Build(const TempDir& dir, const char* theme, bool landscape, int w, int h, float turned = 0) {
    FirstStartDone(dir.path());
    Scene s;
    s.game = std::make_unique<Game>(dir.path());
    Game& g = *s.game;
    g.gm().OrientationManager(landscape);
    g.gm().SetupTheme(*DatabaseManager::Instance()->FetchThemeFromDB(theme), true);
    g.step(60);
    g.startRun();
    g.step(60);
    g.level().holder->setActive(false);
    UIManager& ui = *UIManager::Instance();
    const Vector3 avatar = g.player().transform().position();
    // The icons over a canvas of their own, in the pixels of the picture.
    SceneObject* canvasObject = g.engine().createObject("IconRow");
    auto* canvas = canvasObject->addComponent<platform::Canvas>();
    canvas->setReferenceResolution({static_cast<float>(w), static_cast<float>(h)});
    canvas->setSortingOrder(1000);
    s.iconSize = 64;
    for (size_t i = 0; i < std::size(kKinds); ++i) {
      const Kind& k = kKinds[i];
      SceneObject* o = platform::Resources::instantiate(std::string("Prefabs/Collectibles/") + k.name);
      o->transform().setPosition(avatar + Vector3{0.2f + 0.78f * static_cast<float>(i), 1.0f, 0});
      o->transform().setEulerAngles({0, turned, 0});  // where its spin starts
      s.pickups.emplace_back(o);
      const platform::Image* source = k.icon(ui);
      if (!source) continue;
      SceneObject* icon = g.engine().createObject(std::string("Icon") + k.name, &canvasObject->transform());
      auto& rt = platform::RectTransform::of(*icon);
      rt.setSizeDelta({s.iconSize, s.iconSize});
      const float x = (static_cast<float>(i) - 2.0f) * 90.0f;
      const float y = -static_cast<float>(h) * 0.5f + 60.0f;
      rt.setAnchoredPosition({x, y});
      auto* image = icon->addComponent<platform::Image>();
      image->setSprite(source->sprite());
      image->setColor(source->color());
      s.iconCentres.push_back({static_cast<float>(w) * 0.5f + x, static_cast<float>(h) * 0.5f - y});
    }
    return s;
  }
  // The pickup's box on screen: its renderers' unit boxes, projected.
  static std::array<int, 4> BoxOf(platform::Engine& e, SceneObject& pickup, int w, int h) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    std::vector<platform::MeshRenderer*> renderers;
    pickup.getComponentsInChildren(renderers);
    for (platform::MeshRenderer* r : renderers) {
      const platform::Matrix4& m = r->gameObject()->transform().localToWorldMatrix();
      for (int c = 0; c < 8; ++c) {
        const Vector3 local{(c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f};
        const Vector2 p = ScreenPoint(e, Vector3(m * platform::Vector4(local, 1)), w, h);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
      }
    }
    return {static_cast<int>(x0) - 2, static_cast<int>(y0) - 2, static_cast<int>(x1) + 3, static_cast<int>(y1) + 3};
  }
};

// Seen from the front and, half a turn of their spin later, from the back.
TEST_F(PickupPictures, EachPickupTakesItsIconsHueAndStandsApartFromEverySkyAndBlock) {
  for (float turned : {0.0f, 180.0f})
  for (const char* theme : kThemes) {
    SCOPED_TRACE(std::string(theme) + (turned > 0 ? ", from the back" : ", from the front"));
    TempDir dir;
    constexpr int w = 540, h = 960;
    Scene s = Build(dir, theme, false, w, h, turned);
    Game& g = *s.game;
    const Picture p = render(*g.t, w, h);
    p.save(std::string("pickups_") + theme + (turned > 0 ? "_back" : ""));
    const Color sky = SkyOf(g.engine());
    const Color block = g.level().currentSet.blockColor;
    ASSERT_EQ(s.iconCentres.size(), std::size(kKinds)) << "every kind has its interface icon";
    for (size_t i = 0; i < std::size(kKinds); ++i) {
      SCOPED_TRACE(kKinds[i].name);
      ASSERT_TRUE(s.pickups[i]);
      const auto box = BoxOf(g.engine(), *s.pickups[i], w, h);
      const Patch pickup = PatchOf(p, box[0], box[1], box[2], box[3], sky);
      const Vector2 c = s.iconCentres[i];
      const int half = static_cast<int>(s.iconSize * 0.5f);
      const Patch icon = PatchOf(p, static_cast<int>(c.x) - half, static_cast<int>(c.y) - half, static_cast<int>(c.x) + half,
                                 static_cast<int>(c.y) + half, sky);
      ASSERT_GT(icon.pixels, 200) << "the icon is drawn";
      ASSERT_GT(pickup.pixels, 100) << "the pickup is drawn";
      const Hsv want = ToHsv(icon.colour), got = ToHsv(pickup.colour);
      EXPECT_LT(HueGap(want.h, got.h), 12.0f) << "the icon's hue " << want.h << ", the pickup's " << got.h;
      EXPECT_GT(ToHsv(pickup.brightest).v, 0.8f) << "its lit side is bright, not murky";
      EXPECT_GT(got.s, 0.45f) << "and coloured, not washed out";
      // Its shape reads apart from the sky behind it and from the blocks beside it: a good
      // part of it (its body or its dark edge) has a strong contrast with either (a blue shield
      // beside navy blocks shows its pale rim: a tenth of it, wherever the run stands).
      EXPECT_GT(pickup.shareApartFrom(sky), 0.12f) << "against the sky";
      EXPECT_GT(pickup.shareApartFrom(block), 0.10f) << "against the blocks of " << block.r << "," << block.g << "," << block.b;
    }
  }
}

TEST_F(PickupPictures, InALandscapeWindowEveryPickupIsAtLeast24PixelsHigh) {
  TempDir dir;
  constexpr int w = 960, h = 540;
  Scene s = Build(dir, "c_1", true, w, h);
  Game& g = *s.game;
  const Picture p = render(*g.t, w, h);
  p.save("pickups_landscape");
  const Color sky = SkyOf(g.engine());
  for (size_t i = 0; i < std::size(kKinds); ++i) {
    SCOPED_TRACE(kKinds[i].name);
    ASSERT_TRUE(s.pickups[i]);
    const auto box = BoxOf(g.engine(), *s.pickups[i], w, h);
    ASSERT_TRUE(box[0] >= 0 && box[1] >= 0 && box[2] <= w && box[3] <= h) << "in view";
    EXPECT_GE(PatchOf(p, box[0], box[1], box[2], box[3], sky).rows, 24);
  }
}

}  // namespace
}  // namespace velmora::test
