#pragma once
// The flying half of the pilot: from the blocks ahead, whether the button should be held in
// the coming frame so that the avatar keeps to the middle of the gap they leave.

namespace velmora {

class LevelController;
class PlayerController;

namespace steering {

constexpr float kGapHalf = 1.7f;      // half the corridor gap of a block at unit height
constexpr float kMiddleHalf = 0.35f;  // half the advanced block's floating obstacle

// The band of heights that clears every live block overlapping [from, to] in x; false when no
// block overlaps or the blocks leave no band.
bool SafeBand(const LevelController& level, float from, float to, float radius, float& low, float& high);

// Whether to hold the input next frame. gravity is the world's (positive, downwards). The
// plain rule keeps to the middle of the gap ahead; with lookAhead, a plan of touches through
// the real parts of the blocks ahead overrules it where it would pass a part too closely.
bool ShouldHold(const LevelController& level, const PlayerController& player, float gravity, float radius,
                bool lookAhead = true);

}  // namespace steering
}  // namespace velmora
