// Pickups on blocks: kinds by weight, locking and give-back, the unlock schedule, and scale.
#include <algorithm>
#include <map>

#include "world/bundle_collectible.h"
#include "world/powerup_collectible.h"
#include "world_fixture.h"

namespace velmora::test {
namespace {

using platform::SceneObject;
using platform::Transform;

std::vector<SceneObject*> pickupsOn(SceneObject* block) {
  std::vector<SceneObject*> out;
  for (Transform* anchor : block->transform().children())
    if (anchor->gameObject()->compareTag("CollectibleHolder"))
      for (Transform* p : anchor->children())
        if (!p->gameObject()->isDestroying()) out.push_back(p->gameObject());
  return out;
}

CollectibleTypes kindOf(SceneObject* pickup) {
  if (auto* b = pickup->getComponent<BundleCollectible>()) return b->bundleType;
  return pickup->getComponent<PowerupCollectible>()->collectibleType;
}

// Places pickups on the next main block with every kind available, over and over.
std::map<CollectibleTypes, int> drawKinds(World& w, int draws) {
  LevelController& l = *w.level;
  std::map<CollectibleTypes, int> counts;
  l.unlockedBlockTypes = {MainBlockType::basicBlock};
  for (int i = 0; i < draws; ++i) {
    l.unlockedCollectibles = {CollectibleTypes::CurrencyBundle, CollectibleTypes::Score2x, CollectibleTypes::KeysBundle,
                              CollectibleTypes::ExtraLife, CollectibleTypes::Shield};
    l.canSpawnCollectibles = true;
    l.currentSpawningGap = 0;
    l.spawnBlockType = 0;
    l.currentMainBlockDistance = l.mainBlockDistance;  // the next placement is a main block
    l.BlockAllocatorImproved();
    for (SceneObject* p : pickupsOn(l.lastBlockInstance.get())) {
      ++counts[kindOf(p)];
      platform::Destroy(p);
    }
    l.BlockRemover();
    if (l.holderBlocks.size() > 30) {  // keep the pools turning over
      auto front = l.holderBlocks.front();
      front->transform().setPosition({l.firstBlockPos.x - 2, 0, 0});
      l.BlockRemover();
    }
    if (i % 50 == 0) w.t.step();
  }
  return counts;
}

TEST(Collectibles, KindsFollowTheirWeightsWhenAllAreAvailable) {
  World w({}, 2024);
  const int draws = 4000;
  auto counts = drawKinds(w, draws);
  const std::pair<CollectibleTypes, double> expected[] = {{CollectibleTypes::ExtraLife, 0.10},
                                                         {CollectibleTypes::Shield, 0.13},
                                                         {CollectibleTypes::KeysBundle, 0.15},
                                                         {CollectibleTypes::Score2x, 0.27},
                                                         {CollectibleTypes::CurrencyBundle, 0.35}};
  int total = 0;
  for (auto& [kind, n] : counts) total += n;
  ASSERT_EQ(total, draws) << "a basic block has one anchor";
  for (auto [kind, share] : expected) {
    double seen = static_cast<double>(counts[kind]) / total;
    EXPECT_NEAR(seen, share, 0.025) << "kind " << static_cast<int>(kind);
  }
}

TEST(Collectibles, AKindThatIsNotAvailableBecomesACoinBundleAndPlacingOneLocksIt) {
  World w;
  LevelController& l = *w.level;
  l.unlockedCollectibles = {CollectibleTypes::CurrencyBundle};
  for (int i = 0; i < 200; ++i) {
    l.canSpawnCollectibles = true;
    l.currentSpawningGap = 0;
    l.spawnBlockType = 0;
    l.currentMainBlockDistance = l.mainBlockDistance;
    l.BlockAllocatorImproved();
    for (SceneObject* p : pickupsOn(l.lastBlockInstance.get())) EXPECT_EQ(kindOf(p), CollectibleTypes::CurrencyBundle);
    if (i % 20 == 0) w.t.step();
  }
  l.unlockedCollectibles = {CollectibleTypes::CurrencyBundle, CollectibleTypes::KeysBundle};
  bool placedKeys = false;
  for (int i = 0; i < 300 && !placedKeys; ++i) {
    l.canSpawnCollectibles = true;
    l.currentSpawningGap = 0;
    l.spawnBlockType = 0;
    l.currentMainBlockDistance = l.mainBlockDistance;
    l.BlockAllocatorImproved();
    for (SceneObject* p : pickupsOn(l.lastBlockInstance.get())) placedKeys = placedKeys || kindOf(p) == CollectibleTypes::KeysBundle;
  }
  ASSERT_TRUE(placedKeys);
  EXPECT_FALSE(l.IsUnlocked(CollectibleTypes::KeysBundle)) << "a placed kind is withdrawn";
}

TEST(Collectibles, PickupsGiveTheirKindBackWhenTheyGo) {
  struct Case {
    CollectibleTypes kind;
    bool pickedUp;
    bool givenBack;
  };
  const Case cases[] = {
      {CollectibleTypes::KeysBundle, true, true},  {CollectibleTypes::KeysBundle, false, true},
      {CollectibleTypes::Score2x, false, true},    {CollectibleTypes::Score2x, true, false},
      {CollectibleTypes::Shield, false, true},     {CollectibleTypes::ExtraLife, true, false},
  };
  for (const Case& c : cases) {
    World w;
    LevelController& l = *w.level;
    w.startRun();
    const auto* t = platform::Resources::loadTemplate(l.collectiblePrefabs[static_cast<size_t>(c.kind)]);
    ASSERT_NE(t, nullptr);
    SceneObject* pickup = platform::Resources::instantiate(*t);
    l.LockCollectible(c.kind);
    w.t.step();
    int keysBefore = w.gm->playerData.keys;
    if (c.pickedUp) dynamic_cast<ICanBePicked*>(pickup->components()[1].get())->PickUp();
    else platform::Destroy(pickup);
    EXPECT_FALSE(l.IsUnlocked(c.kind)) << "nothing changes before the end of the frame";
    w.t.step();
    EXPECT_EQ(l.IsUnlocked(c.kind), c.givenBack) << static_cast<int>(c.kind) << (c.pickedUp ? " picked" : " gone");
    if (c.kind == CollectibleTypes::KeysBundle && c.pickedUp) {
      EXPECT_GT(w.gm->playerData.keys, keysBefore);
    }
  }
}

TEST(Collectibles, TheUnlockScheduleAddsAKindEveryTwoSecondsAndNeverExtraLifeOnHard) {
  for (GameMode mode : {GameMode::Normal, GameMode::Hard}) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
      World w(World::difficulty(mode), seed);
      LevelController& l = *w.level;
      w.startRun();
      w.player->playerRigidbody->setKinematic(true);
      w.player->transform().setPosition({0, 500, 0});
      l.canSpawnCollectibles = false;  // keep placements from withdrawing kinds
      std::vector<CollectibleTypes> before = l.unlockedCollectibles;
      ASSERT_EQ(before, std::vector<CollectibleTypes>{CollectibleTypes::CurrencyBundle});
      w.t.advance(1.9);
      l.canSpawnCollectibles = false;
      EXPECT_EQ(l.unlockedCollectibles.size(), 1u) << "coins only at first";
      w.t.advance(0.2);
      EXPECT_EQ(l.unlockedCollectibles.size(), 2u) << "one more kind about two seconds in";
      std::vector<CollectibleTypes> order(l.unlockedCollectibles.begin() + 1, l.unlockedCollectibles.end());
      for (int i = 0; i < 12 * 60; ++i) {
        l.canSpawnCollectibles = false;
        w.t.step();
        for (CollectibleTypes k : l.unlockedCollectibles)
          if (std::find(order.begin(), order.end(), k) == order.end() && k != CollectibleTypes::CurrencyBundle) order.push_back(k);
      }
      auto shield = std::find(order.begin(), order.end(), CollectibleTypes::Shield);
      auto life = std::find(order.begin(), order.end(), CollectibleTypes::ExtraLife);
      if (mode == GameMode::Hard) {
        EXPECT_EQ(life, order.end()) << "seed " << seed;
      }
      if (shield != order.end() && life != order.end()) {
        EXPECT_TRUE(life < shield) << "extra life is never added after the shield, seed " << seed;
      }
      EXPECT_GE(l.unlockedCollectibles.size(), 3u);
    }
  }
}

TEST(Collectibles, APickupKeepsItsTemplatesWorldScaleOnAStretchedBlock) {
  World w;
  LevelController& l = *w.level;
  for (int i = 0; i < 50; ++i) {
    l.canSpawnCollectibles = true;
    l.currentSpawningGap = 0;
    l.spawnBlockType = 0;
    l.currentMainBlockDistance = l.mainBlockDistance;
    l.BlockAllocatorImproved();
    SceneObject* block = l.lastBlockInstance.get();
    for (SceneObject* p : pickupsOn(block)) {
      const auto* t = platform::Resources::loadTemplate(l.collectiblePrefabs[static_cast<size_t>(kindOf(p))]);
      platform::Vector3 s = p->transform().lossyScale();
      EXPECT_NEAR(s.x, t->root.scale.x, 1e-4) << "block scale " << block->transform().localScale().x;
      EXPECT_NEAR(s.y, t->root.scale.y, 1e-4) << "block scale " << block->transform().localScale().y;
      EXPECT_EQ(p->transform().parent()->parent(), &block->transform()) << "the anchor went back onto its block";
    }
  }
}

TEST(Collectibles, TwoAnchorsOfOneAdvancedBlockNeverShareAKindOtherThanCoins) {
  World w({}, 77);
  LevelController& l = *w.level;
  l.unlockedBlockTypes = {MainBlockType::advancedBlock};
  int both = 0;
  for (int i = 0; i < 400; ++i) {
    l.unlockedCollectibles = {CollectibleTypes::CurrencyBundle, CollectibleTypes::Score2x, CollectibleTypes::KeysBundle,
                              CollectibleTypes::ExtraLife, CollectibleTypes::Shield};
    l.canSpawnCollectibles = true;
    l.currentSpawningGap = 0;
    l.spawnBlockType = 0;
    l.currentMainBlockDistance = l.mainBlockDistance;
    l.BlockAllocatorImproved();
    auto placed = pickupsOn(l.lastBlockInstance.get());
    ASSERT_GE(placed.size(), 1u);
    ASSERT_LE(placed.size(), 2u);
    if (placed.size() == 2) {
      ++both;
      if (kindOf(placed[0]) != CollectibleTypes::CurrencyBundle) {
        EXPECT_NE(kindOf(placed[0]), kindOf(placed[1]));
      }
    }
    for (auto* p : placed) platform::Destroy(p);
    if (i % 25 == 0) w.t.step();
  }
  EXPECT_NEAR(both / 400.0, 0.4, 0.07) << "both anchors with weight 0.4";
}

TEST(Collectibles, SpawningGapsAndDistances) {
  struct Case {
    int gapMin, gapMax, mainDistance;
    bool expectPickups;
  };
  for (Case c : {Case{0, 0, 3, true}, Case{0, 0, 0, false}}) {
    World w;
    LevelController& l = *w.level;
    l.minSpawningGap = c.gapMin;
    l.maxSpawningGap = c.gapMax;
    l.mainBlockDistance = c.mainDistance;
    l.SetupLevel();
    l.EnableCollectibleSpawning();
    int mains = 0, mainsWithPickups = 0;
    for (int i = 0; i < 60; ++i) {
      l.BlockAllocatorImproved();
      SceneObject* b = l.lastBlockInstance.get();
      if (l.currentMainBlockDistance == 0) {
        ++mains;
        mainsWithPickups += !pickupsOn(b).empty();
      }
    }
    ASSERT_GT(mains, 10);
    if (c.expectPickups) {
      EXPECT_GE(mainsWithPickups, mains - 1) << "with no gap every main block gets pickups";
    }
    else EXPECT_EQ(mainsWithPickups, 0) << "mainBlockDistance 0 never places a pickup";
  }
}

}  // namespace
}  // namespace velmora::test
