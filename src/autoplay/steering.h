#pragma once
// The flying half of the pilot: from the blocks ahead, whether the button should be held in
// the coming frame so that the avatar keeps to the middle of the gap they leave.

#include <array>
#include <cstdint>

#include "platform/core/handle.h"

namespace velmora {

class LevelController;
class PlayerController;

namespace steering {

constexpr int kHorizon = 120;  // frames the look-ahead plans: two seconds

// What the look-ahead keeps from one decision to the next: the touches of the flight it found,
// frame by frame from the frame it was made in.
struct Memory {
  std::array<bool, kHorizon> touches{};
  uint64_t frame = 0;
  int reached = 0;  // frames it gets through (kHorizon: all)
  bool valid = false;
  int unchecked = 0;  // frames followed since it was last checked against the blocks
  platform::Handle newest;  // the block placed last when it was checked
  float y = 0, v = 0;  // where it said the avatar would be a frame on
};

constexpr float kGapHalf = 1.7f;      // half the corridor gap of a block at unit height
constexpr float kMiddleHalf = 0.35f;  // half the advanced block's floating obstacle

// The band of heights that clears every live block overlapping [from, to] in x; false when no
// block overlaps or the blocks leave no band.
bool SafeBand(const LevelController& level, float from, float to, float radius, float& low, float& high);

// Whether to hold the input next frame. gravity is the world's (positive, downwards). The
// plain rule keeps to the middle of the gap ahead; with lookAhead, a search over the touches
// of the coming kHorizon frames, through the real parts of the blocks ahead, overrules it
// where it leads into a part. memory, when given, lets a flight found in an earlier frame be
// followed instead of searched for again; it must be the same one frame after frame.
bool ShouldHold(const LevelController& level, const PlayerController& player, float gravity, float radius,
                bool lookAhead = true, Memory* memory = nullptr);

}  // namespace steering
}  // namespace velmora
