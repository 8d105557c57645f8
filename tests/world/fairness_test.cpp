// The corridor is fair: a careful pilot that only looks at the blocks ahead survives Normal and
// Easy for minutes, and Hard seldom closes the way. This guards the tuning of the settings file
// and the block templates.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "pilot.h"

namespace velmora::test {
namespace {

using platform::SceneObject;

// Seconds survived, up to limit.
double fly(GameMode mode, uint64_t seed, double limit) {
  World w(World::difficulty(mode), seed);
  w.gm->StartGame();
  const int frames = static_cast<int>(limit * 60);
  for (int f = 0; f < frames; ++f) {
    steer(w);
    w.t.step();
    if (w.player->isDead) {
      auto* b = w.gm->crashedBlockInstance.get();
      if (std::getenv("VELMORA_DEBUG_FAIRNESS"))
        printf("dead f=%d y=%.3f block %s x=%.3f y=%.3f w=%.3f h=%.3f\n", f, w.player->transform().position().y,
               b ? b->name().c_str() : "?", b ? b->transform().position().x : 0.f, b ? b->transform().position().y : 0.f,
               b ? b->transform().lossyScale().x : 0.f, b ? b->transform().lossyScale().y : 0.f);
      return f / 60.0;
    }
  }
  return limit;
}

TEST(Fairness, ACarefulPilotSurvivesNormalAndEasyForMinutes) {
  for (GameMode mode : {GameMode::Easy, GameMode::Normal}) {
    for (uint64_t seed : {1u, 2u}) {
      EXPECT_EQ(fly(mode, seed, 120.0), 120.0) << "mode " << static_cast<int>(mode) << " seed " << seed;
    }
  }
}

// The heights at which the avatar's centre clears every solid part of the block, taking each
// part as wide as the block.
std::vector<std::pair<float, float>> clearHeights(const SceneObject* block, float radius) {
  std::vector<Rect> parts;
  appendSolidRects(block, parts);
  std::sort(parts.begin(), parts.end(), [](const Rect& a, const Rect& b) { return a.y0 < b.y0; });
  std::vector<std::pair<float, float>> free;
  for (size_t i = 1; i < parts.size(); ++i) {
    float below = parts[i - 1].y1;
    for (size_t j = 0; j < i; ++j) below = std::max(below, parts[j].y1);
    if (parts[i].y0 - radius > below + radius) free.emplace_back(below + radius, parts[i].y0 - radius);
  }
  return free;
}

bool shareAHeight(const SceneObject* a, const SceneObject* b, float radius) {
  for (auto [a0, a1] : clearHeights(a, radius))
    for (auto [b0, b1] : clearHeights(b, radius))
      if (std::min(a1, b1) > std::max(a0, b0)) return true;
  return false;
}

TEST(Fairness, HardRarelyLeavesNoWayBetweenNeighbouringBlocks) {
  // Hard takes up to 0.7 off an extra block's height: two narrow neighbours at far-apart
  // heights can leave the avatar no height that clears both. That must stay rare.
  int pairs = 0, closed = 0;
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    World w(World::difficulty(GameMode::Hard), seed);
    const float radius = w.player->getComponent<platform::SphereCollider>()->radius();
    w.gm->StartGame();
    w.player->playerRigidbody->setKinematic(true);
    w.player->transform().setPosition({0, 500, 0});
    for (int f = 0; f < 40 * 60; ++f) {
      SceneObject* before = w.level->lastBlockInstance.get();
      w.t.step();
      SceneObject* placed = w.level->lastBlockInstance.get();
      if (placed == before) continue;
      ++pairs;
      closed += !shareAHeight(before, placed, radius);
    }
  }
  EXPECT_GT(pairs, 400);
  EXPECT_LE(closed * 50, pairs) << closed << " of " << pairs << " neighbours leave no way through";
}

}  // namespace
}  // namespace velmora::test
