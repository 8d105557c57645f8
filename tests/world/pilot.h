#pragma once
// A careful pilot for real flights through the corridor: the autoplay pilot's steering, which
// looks only at the blocks ahead and holds the button so that the avatar keeps to the middle
// of the gap they leave.

#include "autoplay/steering.h"
#include "world_fixture.h"

namespace velmora::test {

using steering::kGapHalf;
using steering::kMiddleHalf;

// The band of heights that clears every block overlapping [from, to] in x.
inline bool safeBand(World& w, float from, float to, float radius, float& low, float& high) {
  return steering::SafeBand(*w.level, from, to, radius, low, high);
}

// Sets the input for the coming frame: the plain rule, with no look ahead, so that these tests
// keep measuring the corridor against a simple careful player.
inline void steer(World& w) { w.hold(steering::ShouldHold(*w.level, *w.player, 9.0f, 0.25f, false)); }

}  // namespace velmora::test
