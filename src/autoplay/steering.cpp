#include "autoplay/steering.h"

#include <algorithm>

#include "platform/physics/rigidbody.h"
#include "world/level_controller.h"
#include "world/player_controller.h"

namespace velmora::steering {

bool SafeBand(const LevelController& level, float from, float to, float radius, float& low, float& high) {
  bool any = false;
  low = -1e9f;
  high = 1e9f;
  for (size_t i = 0; i < level.holderBlocks.size(); ++i) {
    const platform::SceneObject* b = level.holderBlocks[i].get();
    if (!b) continue;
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

bool ShouldHold(const LevelController& level, const PlayerController& player, float gravity, float radius) {
  const auto& avatar = player.transform();
  float y = avatar.position().y;
  float x = avatar.position().x;
  float v = player.playerRigidbody ? player.playerRigidbody->velocity().y : 0.0f;
  float lead = level.levelSpeed * 0.25f;
  float low, high, target = y;
  if (SafeBand(level, x - radius, x + lead, radius, low, high) || SafeBand(level, x - radius, x + radius, radius, low, high))
    target = (low + high) / 2;
  // A touch sets the climb speed at once, so even a short one hops the avatar up by
  // upForce^2 / 2g: climb while the apex is below the target, touch again once the avatar
  // has fallen half a hop below it.
  const float up = player.upForce;
  const float g = gravity > 0 ? gravity : 9.0f;
  const float hop = up * up / (2 * g);
  return v > 0 ? y + v * v / (2 * g) < target : y + hop / 2 < target;
}

}  // namespace velmora::steering
