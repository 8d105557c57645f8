// The corridor is fair: a careful pilot that only looks at the blocks ahead survives Normal and
// Easy for minutes, and no two neighbouring blocks ever close the way. This guards the tuning of
// the settings file, the block templates and the stream's redraws.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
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

struct PairCount {
  int pairs = 0, closed = 0;
  std::string first;  // the first closed pair, described
};

// Neighbouring blocks placed over a stretch of a run, with the avatar parked out of the way.
PairCount countClosedPairs(GameMode mode, uint64_t seed, int frames, std::optional<float> margin = {}) {
  World w(World::difficulty(mode), seed);
  if (margin) {
    w.level->passageMargin = *margin;
    platform::Random::initState(seed);
    w.level->SetupLevel();
  }
  const float radius = w.player->getComponent<platform::SphereCollider>()->radius();
  w.gm->StartGame();
  w.player->playerRigidbody->setKinematic(true);
  w.player->transform().setPosition({0, 500, 0});
  PairCount count;
  for (int f = 0; f < frames; ++f) {
    SceneObject* before = w.level->lastBlockInstance.get();
    w.t.step();
    SceneObject* placed = w.level->lastBlockInstance.get();
    if (placed == before) continue;
    ++count.pairs;
    if (shareAHeight(before, placed, radius)) continue;
    if (count.closed++ == 0) {
      char text[160];
      snprintf(text, sizeof text, "%s y %.3f h %.3f, then %s y %.3f h %.3f", before->name().c_str(),
               before->transform().position().y, before->transform().lossyScale().y, placed->name().c_str(),
               placed->transform().position().y, placed->transform().lossyScale().y);
      count.first = text;
    }
  }
  return count;
}

TEST(Fairness, NoTwoNeighbouringBlocksLeaveNoWayThrough) {
  // Hard takes up to 0.7 off an extra block's height and moves repeated main blocks further:
  // two neighbours at far-apart heights could leave the avatar no height that clears both.
  // The stream draws such a placement again, on every difficulty and after every kind.
  // VELMORA_LONG=1 (scripts/test --long) looks at many more seeds.
  const char* longForm = std::getenv("VELMORA_LONG");
  const bool long_ = longForm && std::string(longForm) == "1";
  const char* names[] = {"Easy", "Normal", "Hard"};
  for (GameMode mode : {GameMode::Easy, GameMode::Normal, GameMode::Hard}) {
    const int seeds = mode == GameMode::Hard ? (long_ ? 400 : 8) : (long_ ? 40 : 2);
    PairCount all;
    for (int seed = 1; seed <= seeds; ++seed) {
      PairCount c = countClosedPairs(mode, static_cast<uint64_t>(seed), (mode == GameMode::Hard ? 30 : 20) * 60);
      all.pairs += c.pairs;
      all.closed += c.closed;
      if (all.first.empty() && !c.first.empty()) all.first = "seed " + std::to_string(seed) + ": " + c.first;
    }
    EXPECT_GT(all.pairs, seeds * 40) << names[static_cast<int>(mode)];
    EXPECT_EQ(all.closed, 0) << names[static_cast<int>(mode)] << ": " << all.closed << " of " << all.pairs
                             << " neighbours leave no way through; first " << all.first;
  }
}

// The placements of a stretch of a run: y and height of each block in turn.
std::vector<std::pair<float, float>> placements(GameMode mode, uint64_t seed, float margin, int frames) {
  World w(World::difficulty(mode), seed);
  w.level->passageMargin = margin;
  platform::Random::initState(seed);
  w.level->SetupLevel();
  w.gm->StartGame();
  w.player->playerRigidbody->setKinematic(true);
  w.player->transform().setPosition({0, 500, 0});
  std::vector<std::pair<float, float>> out;
  for (int f = 0; f < frames; ++f) {
    SceneObject* before = w.level->lastBlockInstance.get();
    w.t.step();
    SceneObject* placed = w.level->lastBlockInstance.get();
    if (placed != before) out.emplace_back(placed->transform().position().y, placed->transform().lossyScale().y);
  }
  return out;
}

TEST(Fairness, EasyAndNormalNeverNeedARedraw) {
  // Their gaps never shrink, so every first draw leaves room: the stream is draw for draw the
  // one the plain rule makes.
  for (GameMode mode : {GameMode::Easy, GameMode::Normal})
    for (uint64_t seed : {5u, 6u}) {
      const auto checked = placements(mode, seed, 0.9f, 20 * 60);
      EXPECT_GT(checked.size(), 50u);
      EXPECT_EQ(checked, placements(mode, seed, -10.0f, 20 * 60)) << static_cast<int>(mode) << " seed " << seed;
    }
}

TEST(Fairness, WithoutTheRedrawHardWouldCloseTheWay) {
  // The guard above is not idle: the same draws taken as they come (no room asked for, less
  // than none) close some pairs.
  int closed = 0;
  for (uint64_t seed = 1; seed <= 8 && closed == 0; ++seed)
    closed += countClosedPairs(GameMode::Hard, seed, 30 * 60, -10.0f).closed;
  EXPECT_GT(closed, 0);
}

}  // namespace
}  // namespace velmora::test
