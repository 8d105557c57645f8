#include "autoplay/steering.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/physics/collider.h"

#include "platform/physics/rigidbody.h"
#include "world/level_controller.h"
#include "world/player_controller.h"

namespace velmora::steering {

namespace {

struct Part {
  float x0, x1, y0, y1;
};

// The solid volumes of a block (pillars and obstacles; not its trigger or its pickups).
void solidParts(const platform::Transform& t, std::vector<Part>& out) {
  for (const platform::Transform* child : t.children()) {
    solidParts(*child, out);
    auto* box = child->gameObject()->getComponent<platform::BoxCollider>();
    if (!box || box->isTrigger() || !box->enabled() || !child->gameObject()->activeInHierarchy()) continue;
    platform::Vector3 a = child->transformPoint(box->center() - box->size() * 0.5f);
    platform::Vector3 b = child->transformPoint(box->center() + box->size() * 0.5f);
    out.push_back({std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)});
  }
}

using Bands = std::vector<std::pair<float, float>>;

// The heights at which the avatar's centre clears every part overlapping [from, to] in x.
Bands freeBands(std::vector<Part> parts, float radius) {
  std::sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.y0 < b.y0; });
  Bands free;
  float below = -1e9f;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0 && parts[i].y0 - radius > below + radius) free.emplace_back(below + radius, parts[i].y0 - radius);
    below = std::max(below, parts[i].y1);
  }
  return free;
}

}  // namespace

bool SafeBand(const LevelController& level, float from, float to, float radius, float& low, float& high) {
  std::vector<Part> parts;
  for (size_t i = 0; i < level.holderBlocks.size(); ++i) {
    const platform::SceneObject* b = level.holderBlocks[i].get();
    if (!b) continue;
    std::vector<Part> own;
    solidParts(b->transform(), own);
    for (const Part& p : own)
      if (!(to < p.x0 || from > p.x1)) parts.push_back(p);
  }
  if (parts.empty()) return false;
  Bands bands = freeBands(std::move(parts), radius);
  if (bands.empty()) return false;
  // The widest way through; an advanced block's obstacle leaves two.
  auto best = std::max_element(bands.begin(), bands.end(),
                               [](const auto& a, const auto& b) { return a.second - a.first < b.second - b.first; });
  low = best->first;
  high = best->second;
  return true;
}

constexpr float kFloorFrames = 5;

bool ShouldHold(const LevelController& level, const PlayerController& player, float gravity, float radius) {
  const auto& avatar = player.transform();
  float y = avatar.position().y;
  float x = avatar.position().x;
  float v = player.playerRigidbody ? player.playerRigidbody->velocity().y : 0.0f;
  const float up = player.upForce;
  const float g = gravity > 0 ? gravity : 9.0f;
  // A touch sets the climb speed at once, so even a short one hops the avatar up by
  // upForce^2 / 2g, reached upForce / g later: look that far ahead.
  const float hop = up * up / (2 * g);
  const float rise = up / g;
  float low, high, target = y, ceiling = 1e9f;
  if (SafeBand(level, x - radius, x + level.levelSpeed * 0.6f, radius, low, high) ||
      SafeBand(level, x - radius, x + radius, radius, low, high))
    target = (low + high) / 2;
  float aheadLow, aheadHigh;
  if (SafeBand(level, x - radius, x + level.levelSpeed * rise, radius, aheadLow, aheadHigh)) ceiling = aheadHigh;
  // Climb while the apex is below the target, touch again once the avatar has fallen half a
  // hop below it; never touch into the ceiling of the blocks the hop will reach, unless the
  // fall would end on the floor first.
  const bool wanted = v > 0 ? y + v * v / (2 * g) < target : y + hop / 2 < target;
  const bool fits = y + hop < ceiling;
  // A touch stops a fall at once, so the floor only matters a few frames before it is reached.
  const bool sinking = v < 0 && y + v * kFloorFrames / 60.0f < low;
  return (wanted && fits) || sinking;
}

}  // namespace velmora::steering
