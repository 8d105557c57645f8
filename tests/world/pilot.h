#pragma once
// A careful pilot for real flights through the corridor: it looks only at the blocks ahead and
// holds the button so that the avatar keeps to the middle of the gap they leave.

#include <algorithm>

#include "world_fixture.h"

namespace velmora::test {

constexpr float kGapHalf = 1.7f;      // half the corridor gap of a block at unit height
constexpr float kMiddleHalf = 0.35f;  // half the advanced block's floating obstacle

// The band of heights that clears every block overlapping [from, to] in x.
inline bool safeBand(World& w, float from, float to, float radius, float& low, float& high) {
  bool any = false;
  low = -1e9f;
  high = 1e9f;
  for (auto* b : w.blocks()) {
    const auto& t = b->transform();
    float half = t.lossyScale().x / 2;
    float cx = t.position().x;
    if (to < cx - half || from > cx + half) continue;
    float h = t.lossyScale().y, y = t.position().y;
    float bottom = y - kGapHalf * h, top = y + kGapHalf * h;
    if (b->name() == "AdvancedBlock") bottom = y + kMiddleHalf * h;  // fly above the obstacle
    low = std::max(low, bottom + radius);
    high = std::min(high, top - radius);
    any = true;
  }
  return any && low < high;
}

// Sets the input for the coming frame.
inline void steer(World& w) {
  const float g = 9.0f, radius = 0.25f;
  float y = w.player->transform().position().y;
  float v = w.player->playerRigidbody->velocity().y;
  float lead = w.level->levelSpeed * 0.25f;
  float low, high, target = y;
  if (safeBand(w, -radius, lead, radius, low, high) || safeBand(w, -radius, radius, radius, low, high))
    target = (low + high) / 2;
  // A touch sets the climb speed at once, so even a short one hops the avatar up by
  // upForce^2 / 2g: climb while the apex is below the target, touch again once the avatar
  // has fallen half a hop below it.
  const float up = w.player->upForce;
  const float hop = up * up / (2 * g);
  bool hold = v > 0 ? y + v * v / (2 * g) < target : y + hop / 2 < target;
  w.hold(hold);
}

}  // namespace velmora::test
