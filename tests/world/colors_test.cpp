// Block colours, the background fade and the colour transitions of a run.
#include <algorithm>

#include "pilot.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/post_processing.h"
#include "platform/render/render_settings.h"

namespace velmora::test {
namespace {

using platform::Color;
using platform::MeshRenderer;
using platform::SceneObject;

// The colour and metallic value on a block's first solid part, and on that part's first inner part.
struct BlockLook {
  Color outer, inner;
  float metallic = -1;
  Color emission;
  bool hasEmission = false;
};

BlockLook lookOf(SceneObject* block) {
  BlockLook look;
  for (auto* child : block->transform().children()) {
    auto* r = child->gameObject()->getComponent<MeshRenderer>();
    if (!r) continue;
    look.outer = r->propertyBlock().getColor("_Color");
    look.metallic = r->propertyBlock().getFloat("_Metallic", -1);
    look.hasEmission = r->propertyBlock().tryGetColor("_EmissionColor", look.emission);
    if (child->childCount() > 0)
      look.inner = child->child(0)->gameObject()->getComponent<MeshRenderer>()->propertyBlock().getColor("_Color");
    break;
  }
  return look;
}

TEST(Colors, NeighbouringBlocksAlternateMetallicValues) {
  World w;
  auto live = w.blocks();
  for (size_t i = 1; i < live.size(); ++i) {
    float a = lookOf(live[i - 1]).metallic, b = lookOf(live[i]).metallic;
    EXPECT_NE(a, b) << i;
    EXPECT_TRUE(b == w.level->minColorMV || b == w.level->maxColorMV);
  }
}

TEST(Colors, StyleAndThemeDecideEmissionAndInnerColours) {
  struct Case {
    const char* block;
    const char* theme;
    bool glowing;
    bool innerIsBlockColour;
  };
  const Case cases[] = {{"b_1", "c_1", false, false}, {"b_1", "c_3", false, true}, {"b_3", "c_1", true, true},
                        {"b_4", "c_2", true, true}};
  for (const Case& c : cases) {
    WorldSceneOptions o;
    o.blockID = c.block;
    o.themeID = c.theme;
    World w(o);
    const ColorSet& set = w.level->currentSet;
    BlockLook look = lookOf(w.blocks()[3]);
    EXPECT_EQ(look.outer, set.blockColor) << c.block << " " << c.theme;
    EXPECT_EQ(look.hasEmission, c.glowing) << c.block;
    if (c.glowing) {
      EXPECT_EQ(look.emission, set.blockColor * platform::kBlockGlowEmission) << "the glow is a share of the colour, alpha too";
      EXPECT_LT(look.emission.r + look.emission.g + look.emission.b, set.blockColor.r + set.blockColor.g + set.blockColor.b)
          << "and weaker than the colour itself, so lighting still shades the faces";
    }
    EXPECT_EQ(look.inner, c.innerIsBlockColour ? set.blockColor : set.backgroundColor) << c.block << " " << c.theme;
  }
}

TEST(Colors, TheBackgroundFadeEndsExactlyOnItsTarget) {
  World w;
  auto* camera = w.gm->mainCamera.get();
  ASSERT_NE(camera, nullptr);
  const ColorSet target = w.level->currentSet;
  camera->backgroundColor = Color(0, 0, 0, 1);
  w.gm->volume->profile()->colorGrading.colorFilter = Color(0, 0, 0, 1);
  w.level->ChangeAmbientColor();
  int frames = 0;
  while (!(camera->backgroundColor == target.backgroundColor) && frames < 100) {
    w.t.step();
    ++frames;
  }
  EXPECT_EQ(camera->backgroundColor, target.backgroundColor);
  EXPECT_LE(frames, 31) << "0.5 s at 60 fps, and at most one frame more";
  EXPECT_GE(frames, 29);
  w.t.step(2);
  EXPECT_EQ(w.gm->volume->profile()->colorGrading.colorFilter, target.foregroundColor);
  EXPECT_EQ(platform::RenderSettings::of(w.t.engine()).fogColor, target.backgroundColor);
}

// Drives transitions: holds the run so that blocks are placed every frame, and lets the avatar's
// colour trigger fire by calling ChangeAmbientColor when a transition has ended.
std::vector<Color> runTransitions(World& w, int transitions) {
  LevelController& l = *w.level;
  std::vector<Color> seen{l.currentSet.blockColor};
  w.startRun();
  w.player->playerRigidbody->setKinematic(true);
  w.player->transform().setPosition({0, 500, 0});
  for (int frame = 0; frame < 60 * 60 && static_cast<int>(seen.size()) <= transitions; ++frame) {
    // Keep blocks flowing so the transition advances.
    if (l.holderBlocks.size() >= static_cast<size_t>(l.holderCapacity)) {
      auto front = l.holderBlocks.front();
      front->transform().setPosition({l.firstBlockPos.x - 2, 0, 0});
    }
    w.t.step();
    if (l.enableColorChangeTrigger || (!(l.currentSet.blockColor == seen.back()) &&
                                       !l.engine().routines().isRunning(l.colorModifierInstance))) {
      seen.push_back(l.currentSet.blockColor);
      l.ChangeAmbientColor();  // as the avatar passing the trigger block would
    }
  }
  return seen;
}

TEST(Colors, TransitionsNeverRepeatABlockColourBeforeTheGroupIsUsedUp) {
  World w;
  size_t n = w.gm->currentColorPaletteGroup.colorPalettes.size();
  ASSERT_GE(n, 3u);
  auto seen = runTransitions(w, static_cast<int>(n) - 1);
  ASSERT_EQ(seen.size(), n) << "n - 1 transitions after set-up";
  for (size_t i = 0; i < seen.size(); ++i)
    for (size_t j = i + 1; j < seen.size(); ++j) EXPECT_FALSE(seen[i] == seen[j]) << i << " and " << j;
}

TEST(Colors, AGroupWithOneBlockColourStillEndsItsTransition) {
  World w;
  auto& group = w.gm->currentColorPaletteGroup;
  auto one = group.colorPalettes.front();
  auto other = one;
  other.backgroundColor = Color(0.1f, 0.2f, 0.3f, 1);
  group.colorPalettes = {one, other};  // two palettes, one block colour
  w.level->SetupLevel();
  auto seen = runTransitions(w, 2);
  EXPECT_EQ(seen.size(), 3u) << "each transition ends instead of drawing forever";
}

TEST(Colors, ACrashDuringATransitionRollsTheColoursBack) {
  World w;
  LevelController& l = *w.level;
  ASSERT_NE(l.minColorMV, l.maxColorMV);
  ColorSet before = l.currentSet;
  w.startRun();
  w.player->playerRigidbody->setKinematic(true);
  w.player->transform().setPosition({0, 500, 0});
  w.t.advance(2.1);
  // Force placements so the fade starts.
  for (int i = 0; i < 3; ++i) {
    l.holderBlocks.front()->transform().setPosition({l.firstBlockPos.x - 2, 0, 0});
    w.t.step();
  }
  ASSERT_FALSE(l.currentSet.blockColor == before.blockColor) << "the fade has begun";
  w.gm->PauseGame(w.blocks()[3]);
  l.colorMV = l.maxColorMV;  // the last block coloured before the crash took the other value
  l.LevelRegenerator(nullptr);
  EXPECT_EQ(l.currentSet.blockColor, before.blockColor);
  EXPECT_EQ(l.nextSet.blockColor, l.previousSet.blockColor);
  // The metallic values start again from minColorMV: the first block of the rebuilt corridor
  // takes the other one, and they alternate from there.
  auto live = w.blocks();
  for (size_t i = 0; i < live.size(); ++i)
    EXPECT_EQ(lookOf(live[i]).metallic, i % 2 == 0 ? l.maxColorMV : l.minColorMV) << "block " << i;
}

// Live blocks whose colour trigger (the root's volume) is on.
int armedBlocks(const World& w) {
  int n = 0;
  for (auto* b : w.blocks()) n += b->getComponent<platform::Collider>()->enabled();
  return n;
}

// The armed live block, if any.
SceneObject* armedBlock(const World& w) {
  for (auto* b : w.blocks())
    if (b->getComponent<platform::Collider>()->enabled()) return b;
  return nullptr;
}

// Notices each palette change as it begins to fade in: every change records its new block
// colour once.
struct PaletteChanges {
  const LevelController& level;
  size_t count = level.usedColors.size();
  Color last = level.usedColors.back();

  bool changed() {
    if (level.usedColors.size() == count && level.usedColors.back() == last) return false;
    count = level.usedColors.size();
    last = level.usedColors.back();
    return true;
  }
};

TEST(ColourTriggers, OnlyTheArmedBlockStartsAPaletteChange) {
  World w;
  EXPECT_EQ(armedBlocks(w), 0) << "no block of the first stretch is armed";
  w.startRun();
  PaletteChanges changes{*w.level};
  std::vector<double> starts;
  for (int f = 1; f <= 25 * 60; ++f) {
    steer(w);
    w.t.step();
    ASSERT_FALSE(w.player->isDead) << "frame " << f;
    ASSERT_LE(armedBlocks(w), 1) << "frame " << f;
    if (changes.changed()) starts.push_back(f / 60.0);
  }
  // The run's start begins the first change; each later one needs the avatar to fly through
  // the block armed when the one before it had ended.
  ASSERT_GE(starts.size(), 3u);
  for (size_t i = 1; i < starts.size(); ++i)
    EXPECT_GE(starts[i] - starts[i - 1], 2.0) << "changes " << i - 1 << " and " << i << " ran at once";
}

TEST(ColourTriggers, ACrashStopsEveryColourTransition) {
  struct Case {
    const char* when;
    bool afterAnArmedBlockWentBack;  // otherwise while the run's first change waits
  };
  for (Case c : {Case{"one second in", false}, Case{"once an armed block is back in its pool", true}}) {
    World w;
    LevelController& l = *w.level;
    w.startRun();
    platform::Ref<SceneObject> armed;
    auto flownFarEnough = [&](int frame) {
      if (!c.afterAnArmedBlockWentBack) return frame >= 60;
      if (!armed) armed = armedBlock(w);
      return armed && armed->transform().parent() != &l.holder->transform();
    };
    for (int f = 0; f < 30 * 60 && !flownFarEnough(f); ++f) {
      steer(w);
      w.t.step();
    }
    ASSERT_TRUE(flownFarEnough(60)) << c.when;
    w.hold(true);
    ASSERT_TRUE(w.t.stepUntil([&] { return w.player->isDead; }, 120)) << c.when;
    w.hold(false);
    w.t.advance(3.0);  // the continue screen outlasts a transition's wait
    w.rebuildAfterCrash();
    EXPECT_EQ(armedBlocks(w), 0) << c.when << ": the rebuilt corridor has no armed block";
    const Color rolledBack = l.currentSet.blockColor;
    PaletteChanges changes{l};
    w.restartRun();
    // Only the restart's own change runs, and it first waits its two seconds.
    int frame = 0;
    for (; frame < 115; ++frame) {
      steer(w);
      w.t.step();
      ASSERT_FALSE(w.player->isDead) << c.when;
      ASSERT_FALSE(changes.changed()) << c.when << ": a change left over from before the crash, frame " << frame;
      ASSERT_EQ(l.currentSet.blockColor, rolledBack) << c.when << ", frame " << frame;
    }
    bool changed = false;
    for (; frame < 10 * 60 && !changed; ++frame) {
      steer(w);
      w.t.step();
      changed = changes.changed();
    }
    EXPECT_TRUE(changed) << c.when << ": the restart begins a change of its own";
  }
}

TEST(ColourTriggers, ARestartJustBeforeTheArmedBlockKeepsToOneTransition) {
  // A spare life restarts the level without a rebuild: the restart begins a transition while
  // the block armed before the crash is still ahead.
  World w;
  w.startRun();
  auto aboutToPass = [&] {
    SceneObject* b = armedBlock(w);
    return b && b->transform().position().x < 1.5f;
  };
  for (int f = 0; f < 20 * 60 && !aboutToPass(); ++f) {
    steer(w);
    w.t.step();
  }
  ASSERT_TRUE(aboutToPass());
  w.level->PauseLevel();
  w.level->ResumeLevel();
  PaletteChanges changes{*w.level};
  std::vector<double> starts;
  for (int f = 1; f <= 6 * 60; ++f) {
    steer(w);
    w.t.step();
    ASSERT_FALSE(w.player->isDead) << "frame " << f;
    if (changes.changed()) starts.push_back(f / 60.0);
  }
  ASSERT_FALSE(starts.empty());
  EXPECT_GE(starts[0], 2.0) << "the restart's own transition waits its two seconds";
  for (size_t i = 1; i < starts.size(); ++i)
    EXPECT_GE(starts[i] - starts[i - 1], 2.0) << "changes " << i - 1 << " and " << i << " ran at once";
}

}  // namespace
}  // namespace velmora::test
