// The autoplay pilot's look-ahead against the real corridor: its flight model agrees with the
// engine frame by frame, and it keeps flying Hard.
#include <algorithm>
#include <cmath>

#include "pilot.h"

namespace velmora::test {
namespace {

constexpr float kRadius = 0.22f;

// Seconds flown by the look-ahead pilot, up to limit.
double flyLookingAhead(GameMode mode, uint64_t seed, double limit, int* mismatches = nullptr) {
  World w(World::difficulty(mode), seed);
  w.startRun();
  steering::Memory memory;
  const int frames = static_cast<int>(limit * 60);
  for (int f = 0; f < frames; ++f) {
    const uint64_t frame = w.t.engine().time().frameCount;
    w.hold(steering::ShouldHold(*w.level, *w.player, 9.0f, kRadius, true, &memory));
    // (The run's first frame lets the avatar go from rest, which no flight model says.)
    const bool predicted = memory.valid && memory.frame == frame && f > 0;
    const float y = memory.y, v = memory.v;
    w.t.step();
    if (w.player->isDead) return f / 60.0;
    if (mismatches && predicted &&
        (std::abs(w.player->transform().position().y - y) > 1e-4f ||
         std::abs(w.player->playerRigidbody->velocity().y - v) > 1e-4f))
      ++*mismatches;
  }
  return limit;
}

TEST(LookAhead, ItsFlightModelAgreesWithTheEngineEveryFrame) {
  // Climbing steps move at the climb speed, falling ones lose a step of gravity first, and a
  // frame without a fixed step moves nothing: one step wrong and the pilot scrapes the blocks.
  int mismatches = 0;
  const double flown = flyLookingAhead(GameMode::Normal, 3, 20.0, &mismatches);
  EXPECT_EQ(flown, 20.0);
  EXPECT_EQ(mismatches, 0);
}

TEST(LookAhead, KeepsFlyingHardLongAfterTheSafeZone) {
  // Hard stays hard (narrow gaps, fast; a life lasted some 3 s, barely past the safe zone, when
  // neighbours could close the way and the pilot mistook the climb), but one that plans its
  // touches through every opening gets far: well past the safe zone (some 1.5 s), and more
  // than twice as far as the plain rule that only keeps to the middle of the gap ahead.
  double total = 0, shortest = 1e9, plain = 0;
  const int seeds = 6;
  for (int seed = 1; seed <= seeds; ++seed) {
    const double flown = flyLookingAhead(GameMode::Hard, static_cast<uint64_t>(seed), 60.0);
    total += flown;
    shortest = std::min(shortest, flown);
    World w(World::difficulty(GameMode::Hard), static_cast<uint64_t>(seed));
    w.startRun();
    int f = 0;
    for (; f < 60 * 60 && !w.player->isDead; ++f) {
      steer(w);
      w.t.step();
    }
    plain += f / 60.0;
  }
  EXPECT_GE(total / seeds, 5.0) << "shortest " << shortest;
  EXPECT_GE(total, 2 * plain) << "the plain rule's mean " << plain / seeds;
}

}  // namespace
}  // namespace velmora::test
