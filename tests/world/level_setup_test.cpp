// Building the corridor: pools, the first stretch and what a second set-up leaves behind.
#include <cmath>
#include <fstream>

#include "world/level_settings.h"

#include "world_fixture.h"

namespace velmora::test {
namespace {

using platform::SceneObject;
using platform::Vector3;

TEST(LevelSetup, PoolSizesFollowTheQuantityFactor) {
  struct Case {
    float q;
    size_t basic, advanced, extra;
  };
  // The corridor takes holderCapacity + 1 extra-or-main copies out of the pools, so pools are
  // checked together with what is live.
  const Case cases[] = {{2.5f, 5, 5, 10}, {2.3f, 5, 5, 10}, {7.0f, 14, 14, 28}, {0.0f, 0, 0, 0}, {-1.0f, 0, 0, 0}};
  for (const Case& c : cases) {
    World w;
    platform::LogCapture quiet;
    w.level->globalPoolBlocksQuantity = c.q;
    w.level->holderCapacity = 8;
    w.level->safezoneBlockCount = 2;
    w.level->SetupLevel();
    w.t.step();
    auto count = [&](const std::string& name) {
      size_t n = 0;
      for (auto* stack : {w.level->basicBlockStack.get(), w.level->advancedBlockStack.get(),
                          w.level->extraBlockStack.get(), w.level->holder.get()})
        for (auto* child : stack->transform().children()) n += child->gameObject()->name() == name;
      return n;
    };
    size_t extras = count("ExtraBlock");
    if (c.extra > 0) {
      EXPECT_EQ(count("BaseBlock"), c.basic) << "q " << c.q;
      EXPECT_EQ(count("AdvancedBlock"), c.advanced) << "q " << c.q;
      EXPECT_EQ(extras, c.extra) << "q " << c.q;
    } else {
      // Empty pools: each placement makes the one copy it needs instead of failing.
      EXPECT_EQ(w.level->holderBlocks.size(), 9u) << "q " << c.q;
      EXPECT_TRUE(quiet.contains("ran dry"));
    }
  }
}

TEST(LevelSetup, TheFirstStretchStartsAtTheFirstPositionWithASafeZone) {
  World w;
  LevelController& l = *w.level;
  auto live = w.blocks();
  ASSERT_EQ(live.size(), static_cast<size_t>(l.holderCapacity + 1));
  EXPECT_EQ(live[0]->transform().localPosition(), l.firstBlockPos);
  // The first block and safezoneBlockCount + 1 more are extra blocks of unit scale.
  for (int i = 0; i <= l.safezoneBlockCount + 1; ++i) {
    ASSERT_TRUE(World::isExtra(live[i])) << i;
    EXPECT_EQ(live[i]->transform().localScale(), platform::Vector3(1, 1, 1)) << i;
    if (i > 0) {
      float y = live[i]->transform().localPosition().y;
      EXPECT_GE(y, -0.5f);
      EXPECT_LE(y, 0.5f);
      EXPECT_NE(y, live[i - 1]->transform().localPosition().y) << "no safe-zone block repeats the height before it";
    }
  }
  EXPECT_TRUE(World::isMain(live[l.safezoneBlockCount + 2])) << "the regular placements begin with a main block";
  // Every pooled copy is inactive at its stack's origin.
  for (auto* stack : {l.basicBlockStack.get(), l.advancedBlockStack.get(), l.extraBlockStack.get()})
    for (auto* child : stack->transform().children()) {
      EXPECT_FALSE(child->gameObject()->activeSelf());
      EXPECT_EQ(child->localPosition(), platform::Vector3(0, 0, 0));
    }
  // Each block stands half the last one's width, half its own width before placement (a
  // fresh copy has its template's unit width) and the gap further on.
  for (size_t i = 1; i < live.size(); ++i) {
    const auto& a = live[i - 1]->transform();
    const auto& b = live[i]->transform();
    float step = b.localPosition().x - a.localPosition().x;
    EXPECT_NEAR(step, a.localScale().x / 2 + 0.5f + l.blockGap, 1e-4) << i;
  }
}

TEST(LevelSetup, NoBlockTouchesTheAvatarAtTheStartOrAfterARebuild) {
  // Physics counts shapes within a hundredth as touching; ask for a clear margin beyond that.
  const float margin = 0.05f;
  for (GameMode mode : {GameMode::Normal, GameMode::Hard}) {
    World w(World::difficulty(mode));
    const float radius = w.player->getComponent<platform::SphereCollider>()->radius();
    std::vector<Rect> solid;
    auto expectClear = [&](const char* when, uint64_t seed) {
      const Vector3 at = w.player->transform().position();
      for (auto* b : w.blocks()) {
        solid.clear();
        appendSolidRects(b, solid);
        for (const Rect& r : solid)
          ASSERT_GT(r.distance(at.x, at.y), radius + margin)
              << when << ", mode " << static_cast<int>(mode) << ", seed " << seed << ", block at "
              << b->transform().position().x << ", " << b->transform().position().y;
      }
    };
    // A set-up makes every copy anew, a rebuild reuses them: many rebuilds, a few set-ups.
    for (uint64_t seed = 1; seed <= 300; ++seed) {
      platform::Random::initState(seed);
      if (seed % 30 == 1) {
        w.level->SetupLevel();
        expectClear("set-up", seed);
      }
      w.player->ResetPlayer();
      w.level->LevelRegenerator(nullptr);
      expectClear("rebuild", seed);
      w.t.step();
    }
  }
}

TEST(LevelSetup, ASecondSetUpLeavesOneCorridorAndOneSetOfPools) {
  World w;
  LevelController& l = *w.level;
  auto blockCopies = [&] {
    int n = 0;
    for (auto* o : {l.holder.get(), l.basicBlockStack.get(), l.advancedBlockStack.get(), l.extraBlockStack.get()})
      n += o->transform().childCount();
    return n;
  };
  int before = blockCopies();
  l.SetupLevel();
  l.SetupLevel();
  w.t.step();
  EXPECT_EQ(blockCopies(), before);
  EXPECT_EQ(static_cast<size_t>(blockCopies()), l.holderBlocks.size() + l.globalBasicBlockConatiner.size() +
                                                    l.globalAdvancedBlockConatiner.size() + l.globalExtraBlockConatiner.size());
  EXPECT_EQ(w.level->holderBlocks.size(), static_cast<size_t>(w.level->holderCapacity + 1));
  EXPECT_EQ(w.level->holder->transform().childCount(), w.level->holderCapacity + 1);
}

TEST(LevelSetup, ASmallCapacityBuildsExtraBlocksOnly) {
  World w;
  w.level->holderCapacity = w.level->safezoneBlockCount + 1;
  w.level->SetupLevel();
  for (auto* b : w.blocks()) EXPECT_TRUE(World::isExtra(b));
}

TEST(LevelSetup, TheDifficultyPicksTheSpeedSettings) {
  World w;
  struct Case {
    int mode;
    const BaseLevelData* data;
  };
  for (Case c : {Case{0, &w.level->EasyMode}, Case{1, &w.level->NormalMode}, Case{2, &w.level->HardMode}}) {
    w.gm->playerData.selectedDifficulty = c.mode;
    w.level->SetupLevel();
    EXPECT_EQ(w.level->minLevelSpeed, c.data->minLevelSpeed) << c.mode;
    EXPECT_EQ(w.level->maxLevelSpeedLandscape, c.data->maxLevelSpeedLandscape) << c.mode;
  }
  w.level->SetLevelData(7);
  EXPECT_EQ(w.level->minLevelSpeed, w.level->HardMode.minLevelSpeed) << "an unknown mode keeps the last values";
  EXPECT_LT(w.level->EasyMode.maxLevelSpeed, w.level->NormalMode.maxLevelSpeed);
  EXPECT_LT(w.level->NormalMode.maxLevelSpeed, w.level->HardMode.maxLevelSpeed);
}

TEST(LevelSetup, EveryBlockStyleHasItsFourTemplates) {
  for (const char* style : {"b_1", "b_2", "b_3", "b_4"}) {
    WorldSceneOptions o;
    o.blockID = style;
    platform::LogCapture log;
    World w(o);
    EXPECT_FALSE(log.contains("SetupLevel")) << style;
    EXPECT_FALSE(log.contains("instantiate")) << style;
    ASSERT_NE(w.level->advancedBlock2Prefab, nullptr) << style;
    for (const auto* t : {w.level->basicBlockPrefab, w.level->advancedBlockPrefab, w.level->extraBlockPrefab}) {
      ASSERT_NE(t, nullptr) << style;
      EXPECT_EQ(t->root.tag, "Block");
    }
    int anchors = 0;
    for (const auto& child : w.level->advancedBlockPrefab->root.children) anchors += child.tag == "CollectibleHolder";
    EXPECT_GE(anchors, 2) << style;
  }
}

}  // namespace
}  // namespace velmora::test

namespace velmora::test {
namespace {

TEST(LevelSettingsFile, ABadFileIsRefusedWithItsFieldAndChangesNothing) {
  TempDir dir;
  auto previous = platform::Resources::assetsRoot();
  std::filesystem::create_directories(dir.path() / "Settings");
  auto good = platform::Resources::loadJson("Settings/level.json", nullptr);
  ASSERT_TRUE(good);
  struct Case {
    const char* pointer;
    nlohmann::json value;
    const char* message;
  };
  const Case cases[] = {
      {"/level/holderCapacity", 3, "Settings/level.json: level.holderCapacity: must exceed safezoneBlockCount + 1"},
      {"/level/yMinMainPos", 5.0, "Settings/level.json: level.yMinMainPos: must not exceed yMaxMainPos"},
      {"/level/blockGap", "wide", "Settings/level.json: level.blockGap: expected a number, found string"},
      {"/level/holderPosition", 0.3, "Settings/level.json: level.holderPosition: expected an array of 3 numbers"},
      {"/avatar/upForce", nullptr, "Settings/level.json: avatar.upForce: expected a number, found null"},
      {"/portraitCamera/smoothSpeed", 1.0, "Settings/level.json: portraitCamera.smoothSpeed: must lie strictly between 0 and 1"},
  };
  platform::Resources::setAssetsRoot(dir.path());
  for (const Case& c : cases) {
    nlohmann::json bad = *good;
    bad[nlohmann::json::json_pointer(c.pointer)] = c.value;
    std::ofstream(dir.path() / "Settings/level.json") << bad.dump();
    LevelController level;
    level.holderCapacity = 77;
    std::string error;
    EXPECT_FALSE(LevelSettings::Apply("Settings/level.json", &level, nullptr, nullptr, nullptr, nullptr, &error));
    EXPECT_EQ(error, c.message);
    EXPECT_EQ(level.holderCapacity, 77) << "nothing applied from a bad file";
  }
  platform::Resources::setAssetsRoot(previous);
}

}  // namespace
}  // namespace velmora::test
