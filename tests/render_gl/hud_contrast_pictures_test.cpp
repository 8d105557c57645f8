// The labels drawn straight over the corridor (the run's score, lives, coins and target, the
// menu's title) against what is behind their letters, on every theme, block style and colour
// palette: at least the 4.5:1 of legible text. And no block face is drawn pure white unless its
// palette's colour is white.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "data/comfort_settings.h"
#include "data/database_manager.h"
#include "flow/flow_fixture.h"
#include "platform/render/render.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "render_gl/gl_fixture.h"
#include "render_gl/scene_probe.h"

namespace velmora::test {
namespace {

using platform::Color;
using platform::Vector2;
using platform::Vector3;

const char* const kThemes[] = {"c_1", "c_2", "c_3", "c_4", "c_5", "c_6", "c_7", "c_8", "c_9"};
const char* const kBlocks[] = {"b_1", "b_2", "b_3", "b_4"};
const char* const kMenuLabels[] = {"/Title"};
const char* const kRunLabels[] = {"GameHUD/Score", "GameHUD/Lives/Count", "GameHUD/Coins/Count",
                                  "GameHUD/Target/Caption", "GameHUD/Target/TargetTxt"};

float Luminance(const Color& c) { return RelativeLuminance(c); }
float Ratio(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Every label of the interface switched off (their outlines go with them), or on again.
void ShowLabels(platform::Engine& e, bool on) {
  for (const platform::Ref<platform::Graphic>& ref : platform::UISystem::of(e).drawList())
    if (auto* text = dynamic_cast<platform::Text*>(ref.get())) text->setEnabled(on);
}

// The worst contrast of a label's colour against what the picture without labels shows
// around its letters: the box of pixels its letters changed, four pixels wider on every side,
// and the backdrop's brightest (for light letters) or darkest (for dark ones) 2 % there.
struct Reading {
  float contrast = 0;
  int letterPixels = 0;
};
Reading ReadLabel(const Picture& with, const Picture& without, const DumpedElement& e) {
  Reading out;
  int x0 = with.width, y0 = with.height, x1 = -1, y1 = -1;
  for (int y = std::max(0, static_cast<int>(e.y)); y < std::min(with.height, static_cast<int>(e.y + e.height)); ++y)
    for (int x = std::max(0, static_cast<int>(e.x)); x < std::min(with.width, static_cast<int>(e.x + e.width)); ++x) {
      if (ColorDistance(with.at(x, y), without.at(x, y)) < 0.1f) continue;
      ++out.letterPixels;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  if (out.letterPixels == 0) return out;
  std::vector<float> behind;
  for (int y = std::max(0, y0 - 4); y <= std::min(with.height - 1, y1 + 4); ++y)
    for (int x = std::max(0, x0 - 4); x <= std::min(with.width - 1, x1 + 4); ++x) behind.push_back(Luminance(without.at(x, y)));
  std::sort(behind.begin(), behind.end());
  const float letters = Luminance(e.color);
  const size_t end = behind.size() / 50;
  const float worst = letters > 0.4f ? behind[behind.size() - 1 - end] : behind[end];
  out.contrast = Ratio(letters, worst);
  return out;
}

class HudContrast : public GlPictureTest {
 protected:
  // A started game with the style, theme and palette equipped, its colour fade over.
  // The window drawn: portrait unless a test turns it.
  int w_ = 540, h_ = 960;

  std::unique_ptr<Game> Equipped(const TempDir& dir, const char* block, const char* theme, ColorVision vision) {
    FirstStartDone(dir.path());
    ComfortSettings comfort;
    comfort.palette = vision;
    SetComfort(comfort);
    auto g = std::make_unique<Game>(dir.path());
    g->gm().OrientationManager(w_ > h_);
    const DatabaseManager& db = *DatabaseManager::Instance();
    g->gm().SetupBlockType(*db.FetchBlockFromDB(block), true);
    g->gm().SetupTheme(*db.FetchThemeFromDB(theme), true);
    g->step(60);
    return g;
  }

  // Draws the screen with and without its labels, the world held still between the two.
  void CheckLabels(Game& g, const char* const* names, size_t count, const std::string& picture) {
    platform::Time::setTimeScale(0);
    const Picture with = render(*g.t, w_, h_);
    const std::vector<DumpedElement> ui = DumpedElements(g.engine());
    ShowLabels(g.engine(), false);
    const Picture without = render(*g.t, w_, h_);
    ShowLabels(g.engine(), true);
    platform::Time::setTimeScale(1);
    with.save(picture);
    for (size_t i = 0; i < count; ++i) {
      auto it = std::find_if(ui.begin(), ui.end(), [&](const DumpedElement& d) { return EndsWith(d.path, names[i]); });
      ASSERT_NE(it, ui.end()) << names[i] << " on screen";
      const Reading r = ReadLabel(with, without, *it);
      ASSERT_GT(r.letterPixels, 20) << it->path << " \"" << it->text << "\" is drawn";
      EXPECT_GE(r.contrast, 4.5f) << it->path << " \"" << it->text << "\" against what is behind its letters";
    }
  }

  // Points across the front faces of the live blocks' pillars, where no interface lies: none
  // is pure white unless the palette's block colour is.
  void CheckNoWhiteFaces(Game& g, const Picture& p) {
    const Color colour = g.level().currentSet.blockColor;
    if (std::min({colour.r, colour.g, colour.b}) > 0.97f) return;  // the palette asks for white
    const std::vector<DumpedElement> ui = DumpedElements(g.engine());
    const platform::Camera* camera = platform::RenderWorld::of(g.engine()).mainCamera();
    const platform::Matrix4 viewProjection = camera->projectionMatrix(static_cast<float>(w_) / static_cast<float>(h_)) * camera->viewMatrix();
    int sampled = 0;
    const auto& live = g.level().holderBlocks;
    for (size_t i = 0; i < live.size(); ++i) {
      const platform::SceneObject* b = live[i].get();
      if (!b) continue;
      for (const char* part : {"Top", "Bottom"}) {
        const platform::Transform* pillar = b->transform().find(part);
        if (!pillar) continue;
        const platform::Matrix4& m = pillar->localToWorldMatrix();
        for (float x : {-0.3f, 0.0f, 0.3f})
          for (float y : {-0.4f, -0.2f, 0.0f, 0.2f, 0.4f}) {
            const platform::Vector4 clip = viewProjection * m * platform::Vector4(x, y, -0.5f, 1);
            const float px = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(w_);
            const float py = (0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(h_);
            if (px < 1 || py < 1 || px >= static_cast<float>(w_ - 1) || py >= static_cast<float>(h_ - 1) || UiCovers(ui, px, py))
              continue;
            ++sampled;
            const Color c = p.at(static_cast<int>(px), static_cast<int>(py));
            EXPECT_LT(std::min({c.r, c.g, c.b}), 0.995f) << part << " face at " << px << "," << py << " is pure white";
          }
      }
    }
    EXPECT_GE(sampled, 10) << "block faces in view";
  }

  void CheckCombination(const char* block, const char* theme, ColorVision vision) {
    SCOPED_TRACE(std::string(block) + " on " + theme + ", " + std::string(ColorVisionName(vision)));
    TempDir dir;
    auto g = Equipped(dir, block, theme, vision);
    if (vision != ColorVision::Standard) {
      ASSERT_NE(g->gm().CurrentColorPaletteGroup().groupID.find(ColorVisionName(vision)), std::string::npos)
          << "the palettes chosen for that vision are in use";
    }
    const std::string name = std::string(block) + "_" + theme + "_" + std::string(ColorVisionName(vision)) +
                             (w_ > h_ ? "_landscape" : "");
    CheckLabels(*g, kMenuLabels, std::size(kMenuLabels), "contrast_menu_" + name);
    g->flyMidCorridor();
    CheckLabels(*g, kRunLabels, std::size(kRunLabels), "contrast_run_" + name);
    platform::Time::setTimeScale(0);
    CheckNoWhiteFaces(*g, render(*g->t, w_, h_));
    platform::Time::setTimeScale(1);
  }

  void TearDown() override {
    SetComfort(ComfortSettings{});
    GlPictureTest::TearDown();
  }
};

TEST_F(HudContrast, EveryThemeAndBlockStyle) {
  for (const char* block : kBlocks)
    for (const char* theme : kThemes) CheckCombination(block, theme, ColorVision::Standard);
}

// The landscape window's wider view: every theme, a plain style and a glowing one in turn.
TEST_F(HudContrast, EveryThemeInLandscape) {
  w_ = 960, h_ = 540;
  for (size_t i = 0; i < std::size(kThemes); ++i) CheckCombination(kBlocks[i % 4], kThemes[i], ColorVision::Standard);
}

// The colour-blind palettes: every theme under one of the three in turn, with a plain style
// and a glowing one in turn.
TEST_F(HudContrast, ColourBlindPalettes) {
  for (size_t i = 0; i < std::size(kThemes); ++i)
    CheckCombination(kBlocks[(i % 2) * 2 + i / 2 % 2], kThemes[i], kColourBlindVisions[i % kColourBlindVisions.size()]);
}

}  // namespace
}  // namespace velmora::test
