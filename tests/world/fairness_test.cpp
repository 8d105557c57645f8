// The corridor is fair: a careful pilot that only looks at the blocks ahead survives Normal and
// Easy for minutes, and no two neighbouring blocks ever close the way. This guards the tuning of
// the settings file, the block templates and the stream's redraws.
#include <algorithm>
#include <array>
#include <cmath>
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
  w.startRun();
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

// A run of the world's own scene with the avatar parked out of the way, advanced blocks
// unlocked as a run of the game unlocks them once its score passes 2 (the scene alone never
// does), and the neighbour check's margin as the settings file has it unless one is given.
void startParkedRun(World& w, uint64_t seed, std::optional<float> margin) {
  if (margin) {
    w.level->passageMargin = *margin;
    platform::Random::initState(seed);
    w.level->SetupLevel();
  }
  w.startRun();
  w.level->UnlockBlockType(MainBlockType::advancedBlock);
  w.player->playerRigidbody->setKinematic(true);
  w.player->transform().setPosition({0, 500, 0});
}

// Neighbouring blocks placed over a stretch of a run.
PairCount countClosedPairs(GameMode mode, uint64_t seed, int frames, std::optional<float> margin = {},
                           PlacementCounts* counts = nullptr) {
  World w(World::difficulty(mode), seed);
  const float radius = w.player->getComponent<platform::SphereCollider>()->radius();
  startParkedRun(w, seed, margin);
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
  if (counts) *counts += w.level->placementCounts;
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
std::vector<std::pair<float, float>> placements(GameMode mode, uint64_t seed, std::optional<float> margin, int frames) {
  World w(World::difficulty(mode), seed);
  // The same start with or without a margin given: the scene set up again from the seed.
  startParkedRun(w, seed, margin ? margin : w.level->passageMargin);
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
  // Their gaps never shrink, so every first draw leaves room, advanced blocks beside their
  // obstacle included: with the check as the settings file has it, the stream is draw for
  // draw the one the plain rule makes.
  for (GameMode mode : {GameMode::Easy, GameMode::Normal})
    for (uint64_t seed : {5u, 6u}) {
      const auto checked = placements(mode, seed, std::nullopt, 20 * 60);
      EXPECT_GT(checked.size(), 50u);
      EXPECT_EQ(checked, placements(mode, seed, -10.0f, 20 * 60)) << static_cast<int>(mode) << " seed " << seed;
    }
}

TEST(Fairness, HardRedrawsOnlyTheFewDrawsThatCloseTheWay) {
  // Hard's shrinking blocks close the way now and then, above all advanced blocks shrunk to
  // their floor; only such draws are taken again. The check as the settings file has it
  // refuses hardly more than one that asks for no more than the avatar's diameter, so the
  // rule's mix of kinds (half the main blocks advanced once unlocked) stands.
  struct Mix {
    int64_t all = 0, redrawn = 0;
    double drawnShare = 0, placedShare = 0;
  };
  auto mix = [](std::optional<float> margin) {
    PlacementCounts counts;
    for (uint64_t seed = 1; seed <= 20; ++seed) countClosedPairs(GameMode::Hard, seed, 30 * 60, margin, &counts);
    const auto basic = static_cast<size_t>(MainBlockType::basicBlock);
    const auto advanced = static_cast<size_t>(MainBlockType::advancedBlock);
    Mix m;
    for (int64_t n : counts.placed) m.all += n;
    m.redrawn = counts.redrawn;
    m.drawnShare = double(counts.drawn[advanced]) / double(counts.drawn[basic] + counts.drawn[advanced]);
    m.placedShare = double(counts.placed[advanced]) / double(counts.placed[basic] + counts.placed[advanced]);
    return m;
  };
  const Mix shipped = mix(std::nullopt), bare = mix(0.0f);
  ASSERT_GT(shipped.all, 20 * 100);
  EXPECT_GT(shipped.drawnShare, 0.45);
  EXPECT_LT(shipped.redrawn * 20, shipped.all) << shipped.redrawn << " of " << shipped.all << " placements drawn again";
  EXPECT_GT(shipped.placedShare, bare.placedShare - 0.05)
      << "advanced share of the main blocks placed; drawn " << shipped.drawnShare;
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

namespace velmora::test {
namespace {

// The tightest pair the stream keeps: two neighbours whose openings meet in a window of
// exactly the passage it asks for, the ceiling of the first above the floor of the second,
// flown by the autoplay pilot at a fixed speed.
struct TightPair {
  const char* name;
  float speed;
  float height;  // of the pair (Hard shrinks a repeated main block down to 0.4)
};

// Empty when the pilot got through; otherwise what stopped it.
std::string flyTightPair(const TightPair& c) {
  World w(World::difficulty(GameMode::Normal), 3);
  w.level->minLevelSpeed = w.level->maxLevelSpeed = w.level->maxLevelSpeedLandscape = c.speed;
  const float need = w.level->NeededPassage();
  // The pair is the 20th and 21st live block, far enough ahead for the avatar to reach the
  // first one's level at any speed; two unit-height blocks lead to each at its level.
  const float rise = 2 * kGapHalf * c.height - need;
  auto place = [&](size_t i, float y, float height) {
    platform::Transform& t = w.level->holderBlocks[i]->transform();
    t.setLocalScale({t.localScale().x, height, 1});
    t.setLocalPosition({t.localPosition().x, y, 0});
  };
  for (size_t i = 17; i < 20; ++i) place(i, -rise / 2, i == 19 ? c.height : 1.0f);
  for (size_t i = 20; i < 23; ++i) place(i, rise / 2, i == 20 ? c.height : 1.0f);
  const SceneObject* beyond = w.level->holderBlocks[22].get();
  std::array<LevelController::Opening, 4> first, second;
  const size_t n1 = LevelController::OpeningsOf(*w.level->holderBlocks[19], c.height, -rise / 2, first);
  const size_t n2 = LevelController::OpeningsOf(*w.level->holderBlocks[20], c.height, rise / 2, second);
  const float shared = LevelController::SharedOpening({first.data(), n1}, {second.data(), n2});
  if (std::abs(shared - need) > 1e-4f) return "the pair shares " + std::to_string(shared);

  w.startRun();
  steering::Memory memory;
  const float radius = w.player->getComponent<platform::SphereCollider>()->radius();
  for (int f = 0; f < 60 * 20; ++f) {
    w.hold(steering::ShouldHold(*w.level, *w.player, 9.0f, radius, true, &memory));
    w.t.step();
    if (w.player->isDead) return "crashed at y " + std::to_string(w.player->transform().position().y);
    if (w.player->transform().position().x > beyond->transform().position().x + 1) return {};
  }
  return "never got past";
}

TEST(Fairness, ACarefulPilotFliesTheTightestPassageTheStreamKeeps) {
  // The check asks for the avatar's diameter and a small margin: the pilot, planning its
  // touches through the real parts with a little room to spare, climbs through such a
  // window at the slowest speed, at Normal's, and at the fastest.
  const TightPair cases[] = {
      {"unit height, slowest", 3.0f, 1.0f},  {"unit height, Normal", 6.0f, 1.0f},
      {"unit height, fastest", 11.0f, 1.0f}, {"Hard's smallest, slowest", 3.0f, 0.4f},
      {"Hard's smallest, Normal", 6.0f, 0.4f}, {"Hard's smallest, fastest", 11.0f, 0.4f},
  };
  for (const TightPair& c : cases) EXPECT_EQ(flyTightPair(c), "") << c.name;
}

}  // namespace
}  // namespace velmora::test
