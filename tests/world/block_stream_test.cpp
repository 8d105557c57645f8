// The block stream of a run: movement, placement rules, recycling and the rebuild after a crash.
#include <algorithm>
#include <array>
#include <functional>
#include <map>

#include "world_fixture.h"

namespace velmora::test {
namespace {

using platform::SceneObject;

// Runs the corridor without the avatar's physics in the way: the avatar is parked far above.
void runCorridor(World& w, int frames, const std::function<void(SceneObject* placed)>& onPlaced = {}) {
  w.startRun();
  w.player->playerRigidbody->setKinematic(true);
  w.player->transform().setPosition({0, 500, 0});
  for (int i = 0; i < frames; ++i) {
    platform::SceneObject* before = w.level->lastBlockInstance.get();
    w.t.step();
    if (onPlaced && w.level->lastBlockInstance.get() != before) onPlaced(w.level->lastBlockInstance.get());
  }
}

TEST(BlockStream, MainBlocksFollowEveryMainBlockDistanceExtraBlocks) {
  for (int m : {1, 3, 4}) {
    World w;
    w.level->mainBlockDistance = m;
    w.level->SetupLevel();
    std::vector<bool> mains;
    runCorridor(w, 900, [&](SceneObject* b) { mains.push_back(World::isMain(b)); });
    ASSERT_GT(mains.size(), 40u);
    int extrasSinceMain = -1;
    for (bool isMain : mains) {
      if (isMain) {
        if (extrasSinceMain >= 0) {
          EXPECT_EQ(extrasSinceMain, m) << "mainBlockDistance " << m;
        }
        extrasSinceMain = 0;
      } else if (extrasSinceMain >= 0) {
        ++extrasSinceMain;
      }
    }
  }
}

TEST(BlockStream, PlacementRulesPerDifficulty) {
  for (GameMode mode : {GameMode::Normal, GameMode::Hard}) {
    World w(World::difficulty(mode), 99);
    const bool hard = mode == GameMode::Hard;
    LevelController& l = *w.level;
    float prevY = 0;
    MainBlockType prevKind = l.lastMainBlockType;
    bool havePrev = false;
    std::map<uint32_t, float> heightBefore;
    auto remember = [&] {
      for (auto* pool : {&l.globalBasicBlockConatiner, &l.globalAdvancedBlockConatiner, &l.globalExtraBlockConatiner})
        for (size_t i = 0; i < pool->size(); ++i)
          if (auto* b = (*pool)[i].get()) heightBefore[b->handle().index] = b->transform().localScale().y;
    };
    remember();
    int checkedSameKind = 0, checkedExtra = 0, lowExtras = 0, lowRepeats = 0;
    runCorridor(w, 1500, [&](SceneObject* b) {
      const auto& t = b->transform();
      float y = t.localPosition().y, h = t.localScale().y, width = t.localScale().x;
      if (World::isExtra(b)) {
        EXPECT_NE(y, prevY);
        EXPECT_GE(y, l.yMinExtraPos);
        EXPECT_LE(y, l.yMaxExtraPos);
        EXPECT_GE(width, l.minExtraBlockSizeX);
        EXPECT_LE(width, l.maxExtraBlockSizeX);
        if (hard) {
          float maxLoss = prevKind == MainBlockType::advancedBlock ? 0.2f : 0.7f;
          EXPECT_GE(h, 1.0f - maxLoss - 1e-5f);
          EXPECT_LE(h, 1.0f + 1e-5f);
          lowExtras += h < 0.7f;
        } else {
          EXPECT_EQ(h, 1.0f) << "recycled extra blocks come back at their template's height";
        }
        ++checkedExtra;
      } else {
        MainBlockType kind = b->name() == "BaseBlock" ? MainBlockType::basicBlock : MainBlockType::advancedBlock;
        EXPECT_GE(width, 1.0f);
        EXPECT_LE(width, 1.4f);
        if (havePrev && kind == prevKind && heightBefore.count(b->handle().index)) {
          float before = heightBefore[b->handle().index];
          float spread = hard ? 0.1f : 0.0f;
          EXPECT_GE(y, l.yMinMainPos - spread - 1e-5f);
          EXPECT_LE(y, l.yMaxMainPos + spread + 1e-5f);
          if (hard) {
            // Shrunk by the kind's draw, and held at the floor only where the draw goes below it.
            float lo = kind == MainBlockType::basicBlock ? -0.4f : -0.5f;
            float hi = kind == MainBlockType::basicBlock ? -0.3f : 0.0f;
            const float floor = l.minHardBlockHeight;
            if (before + hi <= floor) {
              EXPECT_EQ(h, floor) << "from " << before;
            } else {
              EXPECT_GE(h, std::max(before + lo, floor) - 1e-5f) << "from " << before;
              EXPECT_LE(h, before + hi + 1e-5f) << "from " << before;
            }
            lowRepeats += h < 0.7f;
          } else {
            EXPECT_EQ(h, before) << "Easy and Normal keep a repeated kind's height";
          }
          ++checkedSameKind;
        } else if (havePrev && kind != prevKind) {
          EXPECT_GE(h, 1.2f);
          EXPECT_LE(h, 1.5f);
        }
        prevKind = kind;
        havePrev = true;
      }
      prevY = y;
      remember();
    });
    EXPECT_GT(checkedExtra, 30) << static_cast<int>(mode);
    EXPECT_GT(checkedSameKind, 3) << static_cast<int>(mode);
    if (hard) {
      // The floor keeps a repeated kind from closing its gap; it must not flatten the draws.
      EXPECT_GT(lowExtras, 0) << "extra blocks shrink by their own draw, unfloored";
      EXPECT_GT(lowRepeats, 0) << "a repeated kind keeps shrinking below its first draws";
      // A copy held at the floor still leaves the avatar a way through, by itself.
      const float diameter = 2 * w.player->getComponent<platform::SphereCollider>()->radius();
      for (auto* pool : {&l.globalBasicBlockConatiner, &l.globalAdvancedBlockConatiner}) {
        ASSERT_FALSE(pool->empty());
        std::array<LevelController::Opening, 8> open;
        const size_t n = LevelController::OpeningsOf(*pool->front().get(), l.minHardBlockHeight, 0, open);
        float widest = 0;
        for (size_t i = 0; i < n; ++i) widest = std::max(widest, open[i].high - open[i].low);
        EXPECT_GT(widest, diameter) << pool->front()->name();
      }
    }
  }
}

TEST(BlockStream, BlocksAtOrPastTheLineAreRecycledInTheSameFrame) {
  World w;
  LevelController& l = *w.level;
  w.startRun();
  w.player->playerRigidbody->setKinematic(true);
  w.player->transform().setPosition({0, 500, 0});
  const float line = l.firstBlockPos.x - 1.0f;
  // Stop the stream from moving so the test places the front blocks itself.
  l.levelSpeed = 0;
  l.minLevelSpeed = l.maxLevelSpeed = 0;
  auto live = w.blocks();
  live[0]->transform().setPosition({line, 0, 0});          // exactly on the line
  live[1]->transform().setPosition({line - 3.0f, 0, 0});   // well past it
  live[2]->transform().setPosition({line + 0.001f, 0, 0}); // still on screen
  l.BlockRemover();
  ASSERT_EQ(l.holderBlocks.front().get(), live[2]);
  for (SceneObject* gone : {live[0], live[1]}) {
    EXPECT_EQ(gone->transform().parent(), &l.extraBlockStack->transform());
    EXPECT_EQ(gone->transform().localPosition(), platform::Vector3(0, 0, 0));
    EXPECT_TRUE(gone->activeSelf()) << "recycled copies stay active";
  }
}

TEST(BlockStream, RecycledExtraBlocksGetTheirTemplateScaleBackAndMainBlocksKeepTheirs) {
  World w;
  LevelController& l = *w.level;
  SceneObject* extra = nullptr;
  SceneObject* main = nullptr;
  for (auto* b : w.blocks()) {
    if (!extra && World::isExtra(b) && b != w.blocks()[0]) extra = b;
    if (!main && World::isMain(b)) main = b;
  }
  ASSERT_TRUE(extra && main);
  extra->transform().setLocalScale({1.3f, 0.8f, 1});
  main->transform().setLocalScale({1.2f, 1.4f, 1});
  extra->transform().setPosition({l.firstBlockPos.x - 5, 0, 0});
  main->transform().setPosition({l.firstBlockPos.x - 5, 0, 0});
  // Move them to the front so the scan reaches them.
  while (l.holderBlocks.front().get() != extra && l.holderBlocks.front().get() != main) {
    auto b = l.holderBlocks.popFront();
    b->transform().setPosition({l.firstBlockPos.x - 5, 0, 0});
    l.holderBlocks.pushBack(b);
  }
  l.BlockRemover();
  EXPECT_EQ(extra->transform().localScale(), l.extraBlockPrefab->root.scale);
  EXPECT_EQ(main->transform().localScale(), platform::Vector3(1.2f, 1.4f, 1));
}

TEST(BlockStream, NothingMovesWhileNoRunIsInProgressOrTheAvatarIsDead) {
  World w;
  auto positions = [&] {
    std::vector<float> xs;
    for (auto* b : w.blocks()) xs.push_back(b->transform().position().x);
    return xs;
  };
  auto before = positions();
  w.t.step(30);
  EXPECT_EQ(positions(), before) << "menu";
  w.startRun();
  w.player->isDead = true;
  w.t.step(30);
  EXPECT_EQ(positions(), before) << "dead avatar";
  w.player->isDead = false;
  w.t.step(2);
  EXPECT_LT(positions()[0], before[0]) << "a live run moves the corridor";
}

TEST(BlockStream, TheCorridorMovesAtLevelSpeedAndKeepsItsCapacity) {
  World w;
  runCorridor(w, 1);
  float speed = w.level->levelSpeed;
  float x0 = w.blocks().back()->transform().position().x;
  SceneObject* tracked = w.blocks().back();
  w.t.step();
  EXPECT_NEAR(tracked->transform().position().x, x0 - w.level->levelSpeed / 60.0f, 1e-3) << "speed " << speed;
  runCorridor(w, 600);
  size_t n = w.level->holderBlocks.size();
  EXPECT_GE(n, static_cast<size_t>(w.level->holderCapacity - 1));
  EXPECT_LE(n, static_cast<size_t>(w.level->holderCapacity + 1));
}

bool hasPickup(const SceneObject* block) {
  for (auto* child : block->transform().children())
    if (child->gameObject()->compareTag("CollectibleHolder") && child->childCount() > 0) return true;
  return false;
}

TEST(BlockStream, TheRebuildAfterACrashStartsAgainAtTheFirstPosition) {
  World w;
  runCorridor(w, 200);
  LevelController& l = *w.level;
  w.gm->PauseGame(w.blocks()[5]);
  l.LevelRegenerator(nullptr);
  auto live = w.blocks();
  ASSERT_EQ(live.size(), static_cast<size_t>(l.holderCapacity + 1));
  EXPECT_EQ(live[0]->transform().localPosition(), l.firstBlockPos);
  for (int i = 0; i <= l.continueSafezoneBlockCount; ++i) EXPECT_TRUE(World::isExtra(live[i])) << i;
  EXPECT_EQ(live[l.continueSafezoneBlockCount + 1]->name(), "BaseBlock") << "the safe zone ends in a basic block";
  EXPECT_EQ(l.unlockedCollectibles, std::vector<CollectibleTypes>{CollectibleTypes::CurrencyBundle});
  EXPECT_FALSE(l.canSpawnCollectibles);
}

TEST(BlockStream, PickupsComeBackFromTheFifthPlacementAfterTheRebuildsBasicBlock) {
  World w;
  runCorridor(w, 200);
  LevelController& l = *w.level;
  w.gm->PauseGame(w.blocks()[5]);
  // live[basic + k] is the k-th regular placement. With three extra blocks between main blocks
  // the fourth placement is a main block: spawning turned on one placement early would put
  // pickups on it whenever its first gap is 0, one rebuild in two.
  ASSERT_EQ(l.mainBlockDistance, 3);
  const int basic = l.continueSafezoneBlockCount + 1;
  for (int rebuild = 0; rebuild < 12; ++rebuild) {
    l.LevelRegenerator(nullptr);
    w.t.step();  // the old pickups go at the end of the frame
    auto live = w.blocks();
    ASSERT_GT(live.size(), static_cast<size_t>(basic + 8));
    ASSERT_TRUE(World::isMain(live[basic + 4]));
    ASSERT_TRUE(World::isMain(live[basic + 8]));
    for (int i = 0; i <= basic + 4; ++i) EXPECT_FALSE(hasPickup(live[i])) << "block " << i << ", rebuild " << rebuild;
    EXPECT_TRUE(hasPickup(live[basic + 8])) << "the first main block once spawning is on, rebuild " << rebuild;
  }
}

}  // namespace
}  // namespace velmora::test
