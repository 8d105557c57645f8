// Every block style on every theme, drawn from the real main scene: glowing styles glow in
// their palette's colour and keep their shading, the interface's labels and icons over the
// corridor stay readable, a scene opens on its theme's sky, neighbouring columns meet without
// a seam, and a floating block's core plate shows without depth stripes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "data/database_manager.h"
#include "flow/flow_fixture.h"
#include "platform/core/templates.h"
#include "platform/render/render.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"
#include "render_gl/gl_fixture.h"
#include "render_gl/scene_probe.h"

namespace velmora::test {
namespace {

using platform::Color;
using platform::Vector3;

constexpr int kW = 540, kH = 960;
const char* const kThemes[] = {"c_1", "c_2", "c_3", "c_4", "c_5", "c_6", "c_7", "c_8", "c_9"};

class BlockStylePictures : public GlPictureTest {
 protected:
  // A started game on a fresh directory with the style and theme equipped, their colour fade over.
  static std::unique_ptr<Game> Equipped(const TempDir& dir, const char* block, const char* theme) {
    FirstStartDone(dir.path());
    auto g = std::make_unique<Game>(dir.path());
    const DatabaseManager& db = *DatabaseManager::Instance();
    g->gm().SetupBlockType(*db.FetchBlockFromDB(block), true);
    g->gm().SetupTheme(*db.FetchThemeFromDB(theme), true);
    g->step(60);
    return g;
  }
  // The world alone: every graphic of the interface switched off.
  static void HideInterface(Game& g) {
    for (const platform::Ref<platform::Graphic>& ref : platform::UISystem::of(g.engine()).drawList())
      if (platform::Graphic* graphic = ref.get()) graphic->setEnabled(false);
  }
};

// Where a world point lands in a width x height picture of the main camera (pixels, top left).
platform::Vector2 ScreenPoint(platform::Engine& e, Vector3 world, int width, int height) {
  const platform::Camera* camera = platform::RenderWorld::of(e).mainCamera();
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const platform::Vector4 clip = camera->projectionMatrix(aspect) * camera->viewMatrix() * platform::Vector4(world, 1);
  return {(clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width),
          (0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(height)};
}

bool Inside(platform::Vector2 p, int margin = 2) {
  return p.x >= margin && p.y >= margin && p.x < kW - margin && p.y < kH - margin;
}

float Luminance(const Color& c) {
  auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

// How alike two colours' hues are: the cosine between their offsets from grey (0 for a grey).
float HueLikeness(const Color& a, const Color& b) {
  const float ma = (a.r + a.g + a.b) / 3, mb = (b.r + b.g + b.b) / 3;
  const Vector3 da{a.r - ma, a.g - ma, a.b - ma}, db{b.r - mb, b.g - mb, b.b - mb};
  const float n = glm::length(da) * glm::length(db);
  return n < 1e-4f ? 0.0f : glm::dot(da, db) / n;
}

// The camera's background as the picture shows it: tinted by the colour filter while the
// volume is on.
Color SkyOf(platform::Engine& e, Color background) {
  if (const auto* v = platform::RenderWorld::of(e).activeVolume()) {
    const Color f = v->profile()->colorGrading.colorFilter;
    return {background.r * f.r, background.g * f.g, background.b * f.b, 1};
  }
  return background;
}

// Sky pixels in a vertical line at most a few pixels wide between two block faces side by
// side: the seams between neighbouring columns (a notch where columns of different heights
// meet the corridor is no line). Marked in magenta on a copy saved as `name`.
int SeamPixels(const Picture& p, platform::Engine& e, const std::string& name) {
  const Color sky = SkyOf(e, platform::RenderWorld::of(e).mainCamera()->backgroundColor);
  auto between = [&](int x, int y) {
    if (ColorDistance(p.at(x, y), sky) > 0.04f) return false;
    bool left = false, right = false;
    for (int d = 1; d <= 4; ++d) {
      left = left || ColorDistance(p.at(x - d, y), sky) > 0.12f;
      right = right || ColorDistance(p.at(x + d, y), sky) > 0.12f;
    }
    return left && right;
  };
  Picture marked = p;
  int n = 0;
  for (int y = 3; y + 3 < p.height; ++y)
    for (int x = 4; x + 4 < p.width; ++x) {
      bool line = true;
      for (int d = -3; d <= 3 && line; ++d) line = between(x, y + d);
      if (!line) continue;
      ++n;
      uint8_t* px = &marked.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
      px[0] = 255, px[1] = 0, px[2] = 255;
    }
  marked.save(name);
  return n;
}

TEST_F(BlockStylePictures, GlowingStylesGlowInThePalettesColourAndKeepTheirShading) {
  for (const char* block : {"b_3", "b_4"}) {
    for (const char* theme : kThemes) {
      SCOPED_TRACE(std::string(block) + " on " + theme);
      TempDir dir;
      auto g = Equipped(dir, block, theme);
      g->flyMidCorridor();
      HideInterface(*g);
      const Picture p = render(*g->t, kW, kH);
      p.save(std::string("glow_") + block + "_" + theme);
      // The top pillars: their front face near its lower end and their underside, seen from
      // below. A pale palette colour may glow to near white; a coloured one keeps its hue.
      int sampled = 0, coloured = 0, tinted = 0, shaded = 0;
      const auto& live = g->level().holderBlocks;
      for (size_t i = 0; i < live.size(); ++i) {
        const platform::SceneObject* b = live[i].get();
        const platform::Transform* pillar = b ? b->transform().find("Top") : nullptr;
        if (!pillar) continue;
        const platform::Matrix4& m = pillar->localToWorldMatrix();
        const platform::Vector2 f = ScreenPoint(g->engine(), m * platform::Vector4(-0.1f, -0.47f, -0.5f, 1), kW, kH);
        const platform::Vector2 u = ScreenPoint(g->engine(), m * platform::Vector4(-0.1f, -0.5f, -0.2f, 1), kW, kH);
        if (!Inside(f) || !Inside(u) || u.y - f.y < 4) continue;
        ++sampled;
        const Color face = p.at(static_cast<int>(f.x), static_cast<int>(f.y));
        const Color under = p.at(static_cast<int>(u.x), static_cast<int>(u.y));
        const Color colour = pillar->gameObject()->getComponent<platform::MeshRenderer>()->effectiveColor();
        if (std::max({colour.r, colour.g, colour.b}) - std::min({colour.r, colour.g, colour.b}) > 0.25f) {
          ++coloured;
          tinted += std::min({face.r, face.g, face.b}) < 0.9f && HueLikeness(face, colour) > 0.8f;
        }
        shaded += Luminance(face) > 1.5f * Luminance(under) + 0.02f;
      }
      ASSERT_GE(sampled, 3) << "pillars in view";
      EXPECT_GE(tinted * 10, coloured * 9) << "front faces glow in the block colour, not white: " << tinted << " of " << coloured;
      EXPECT_GE(shaded * 10, sampled * 9) << "undersides darker than fronts: " << shaded << " of " << sampled;
    }
  }
}

// The luminance contrast inside a box: the brightest against the darkest of its pixels, each
// taken at the 2 % ends so that a stray pixel does not decide.
float ContrastInside(const Picture& p, const DumpedElement& e) {
  std::vector<float> l;
  for (int y = std::max(0, static_cast<int>(e.y)); y < std::min(p.height, static_cast<int>(e.y + e.height)); ++y)
    for (int x = std::max(0, static_cast<int>(e.x)); x < std::min(p.width, static_cast<int>(e.x + e.width)); ++x)
      l.push_back(Luminance(p.at(x, y)));
  if (l.size() < 10) return 0;
  std::sort(l.begin(), l.end());
  const float dark = l[l.size() / 50], bright = l[l.size() - 1 - l.size() / 50];
  return (bright + 0.05f) / (dark + 0.05f);
}

TEST_F(BlockStylePictures, TheInterfaceOverTheCorridorReadsOnEveryStyleAndTheme) {
  // The labels and icons drawn straight over the world, by the end of their path.
  const char* const menu[] = {"/Title"};
  const char* const hud[] = {"GameHUD/Score", "GameHUD/Lives/Count", "GameHUD/Lives/Heart", "GameHUD/Coins/Count",
                             "GameHUD/Coins/Coin"};
  auto check = [](const Picture& p, platform::Engine& e, const char* const* names, size_t count) {
    const std::vector<DumpedElement> ui = DumpedElements(e);
    for (size_t i = 0; i < count; ++i) {
      const std::string name = names[i];
      auto it = std::find_if(ui.begin(), ui.end(), [&](const DumpedElement& d) {
        return d.path.size() >= name.size() && d.path.compare(d.path.size() - name.size(), name.size(), name) == 0;
      });
      ASSERT_NE(it, ui.end()) << name << " on screen";
      EXPECT_GE(ContrastInside(p, *it), 3.0f) << it->path << " stands out from what is behind it";
    }
  };
  // Slate and Terrace draw from the same plain palettes, Neon and Aurora Glass from the same
  // glowing ones: one of each pair meets every colour.
  for (const char* block : {"b_2", "b_4"}) {
    for (const char* theme : kThemes) {
      SCOPED_TRACE(std::string(block) + " on " + theme);
      TempDir dir;
      auto g = Equipped(dir, block, theme);
      const Picture atMenu = render(*g->t, kW, kH);
      check(atMenu, g->engine(), menu, std::size(menu));
      g->flyMidCorridor();
      const Picture inRun = render(*g->t, kW, kH);
      inRun.save(std::string("hud_") + block + "_" + theme);
      check(inRun, g->engine(), hud, std::size(hud));
    }
  }
}

TEST_F(BlockStylePictures, ASceneOpensOnItsThemesSkyFromItsFirstFrame) {
  for (const char* theme : kThemes) {
    SCOPED_TRACE(theme);
    TempDir dir;
    { auto g = Equipped(dir, "b_1", theme); }
    Game g(dir.path());  // the next start: its first frame has run
    for (const char* when : {"at launch", "after a reload"}) {
      SCOPED_TRACE(when);
      const Color wanted = g.level().currentSet.backgroundColor;
      const Picture p = render(*g.t, kW, kH);  // the second frame of the scene
      p.save(std::string("first_frames_") + theme);
      const Color sky = SkyOf(g.engine(), wanted);
      const std::vector<DumpedElement> ui = DumpedElements(g.engine());
      int open = 0;
      for (int y = 4; y < kH - 4; y += 24)
        for (int x : {3, kW - 4}) {
          const float fx = static_cast<float>(x), fy = static_cast<float>(y);
          if (UiCovers(ui, fx, fy) || !OnlyBackgroundAt(g.engine(), kW, kH, fx, fy)) continue;
          ++open;
          EXPECT_LT(ColorDistance(p.at(x, y), sky), 0.03f) << "the theme's sky at " << x << "," << y;
        }
      EXPECT_GE(open, 1) << "some sky in view";
      g.gm().ResetScene();
      g.step();
    }
  }
}

TEST_F(BlockStylePictures, NeighbouringColumnsMeetWithoutASeam) {
  for (const char* block : {"b_1", "b_2", "b_3", "b_4"}) {
    for (const char* theme : {"c_1", "c_6"}) {  // a pale sky and a dark one
      SCOPED_TRACE(std::string(block) + " on " + theme);
      TempDir dir;
      auto g = Equipped(dir, block, theme);
      HideInterface(*g);
      const Picture menu = render(*g->t, kW, kH);
      EXPECT_EQ(SeamPixels(menu, g->engine(), std::string("seams_menu_") + block + "_" + theme), 0) << "at the menu";
      g->flyMidCorridor();
      HideInterface(*g);
      const Picture run = render(*g->t, kH, kW);
      EXPECT_EQ(SeamPixels(run, g->engine(), std::string("seams_run_") + block + "_" + theme), 0) << "in a run";
    }
  }
}

TEST_F(BlockStylePictures, AFloatingBlocksCorePlateShowsWithoutDepthStripes) {
  for (const char* block : {"b_1", "b_2", "b_3", "b_4"}) {
    SCOPED_TRACE(block);
    TempDir dir;
    auto g = Equipped(dir, block, "c_1");
    HideInterface(*g);
    g->level().holder->setActive(false);
    // Floating blocks at the menu camera's distance to the corridor, and further off.
    const float depths[] = {0.0f, 4.0f, 10.0f};
    for (float z : depths) {
      platform::SceneObject* o = platform::Resources::instantiate(std::string("Prefabs/Blocks/") + block + "/AdvancedBlock");
      ASSERT_NE(o, nullptr);
      o->transform().setPosition({0.6f + z * 0.15f, 1.3f + z * 0.08f, z});
      g->level().SetBlockColor(o);
    }
    const Picture p = render(*g->t, kW, kH);
    p.save(std::string("floating_") + block);
    for (float z : depths) {
      SCOPED_TRACE(z);
      const platform::SceneObject* o = nullptr;
      for (const platform::Ref<platform::MeshRenderer>& r : platform::RenderWorld::of(g->engine()).renderers())
        if (r && r->gameObject()->name() == "MiddleCore" &&
            std::abs(r->gameObject()->transform().position().z - (z - 0.6075f)) < 0.1f)
          o = r->gameObject();
      ASSERT_NE(o, nullptr) << "the core plate";
      // The middle three fifths of the plate's front face.
      const platform::Matrix4& m = o->transform().localToWorldMatrix();
      const platform::Vector2 a = ScreenPoint(g->engine(), m * platform::Vector4(-0.3f, 0.3f, -0.5f, 1), kW, kH);
      const platform::Vector2 b = ScreenPoint(g->engine(), m * platform::Vector4(0.3f, -0.3f, -0.5f, 1), kW, kH);
      ASSERT_TRUE(Inside(a) && Inside(b));
      ASSERT_GE(b.x - a.x, 4.0f) << "big enough to look at";
      EXPECT_LT(p.spread(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x), static_cast<int>(b.y)), 0.03f)
          << "one colour across the plate, not stripes of it and of the block around it";
    }
  }
}

}  // namespace
}  // namespace velmora::test
