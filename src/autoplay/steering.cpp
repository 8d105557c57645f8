#include "autoplay/steering.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/physics/collider.h"

#include "platform/physics/rigidbody.h"
#include "world/level_controller.h"
#include "world/player_controller.h"

namespace velmora::steering {

namespace {

struct Part {
  float x0, x1, y0, y1;
  int fromFrame = 0, toFrame = 1 << 20;  // the frames ahead in which it can come near the avatar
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

}  // namespace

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

namespace {

// The solid parts ahead of (and around) the avatar, as rectangles at this moment.
std::vector<Part> partsAhead(const LevelController& level, float x, float reach) {
  std::vector<Part> parts;
  for (size_t i = 0; i < level.holderBlocks.size(); ++i) {
    const platform::SceneObject* b = level.holderBlocks[i].get();
    if (!b) continue;
    std::vector<Part> own;
    solidParts(b->transform(), own);
    for (const Part& p : own)
      if (p.x1 > x - 1 && p.x0 < x + reach) parts.push_back(p);
  }
  return parts;
}

struct Flight {
  float x, y, v, up, g, radius, speed;
  bool climbing;  // the touch read last frame still climbs in the next fixed steps
  float fixedStep, accumulated;  // the physics step, and the time the engine has not stepped yet
};

// The model steps frames, the avatar fixed steps: keep this much further from every part.
constexpr float kSafety = 0.05f;
constexpr int kHorizon = 54;  // frames looked ahead: a hop up and most of the way down
constexpr float kFrame = 1.0f / 60;
constexpr int kNever = 1 << 20;  // a touch that never comes
// The middle's choice gives way when its best plan passes a part closer than this.
constexpr float kTight = 0.2f;

// How well a plan of touches goes: the least clearance from any part when it flies clear of
// everything for the horizon, otherwise minus the frames it had left when it hit.
float planScore(const Flight& f, const std::vector<Part>& parts, int first, int second) {
  float y = f.y, v = f.v, least = 1e9f, acc = f.accumulated;
  for (int s = 0; s < kHorizon; ++s) {
    // The avatar reads the input in its Update and climbs in the next frame's fixed steps:
    // a touch held in frame s lifts it in frame s + 1.
    const bool climb = s == 0 ? f.climbing : (s == first + 1 || s == second + 1);
    const float shift = f.speed * kFrame * static_cast<float>(s);
    acc += kFrame;
    while (acc + 1e-6f >= f.fixedStep) {
      acc -= f.fixedStep;
      if (climb) v = f.up;
      v -= f.g * f.fixedStep;
      y += v * f.fixedStep;
      for (const Part& p : parts) {
        if (s < p.fromFrame || s > p.toFrame) continue;
        const float dx = std::max({p.x0 - shift - f.x, 0.0f, f.x - (p.x1 - shift)});
        const float dy = std::max({p.y0 - y, 0.0f, y - p.y1});
        const float clear = std::sqrt(dx * dx + dy * dy) - f.radius;
        if (clear <= 0) return -static_cast<float>(kHorizon - s);
        least = std::min(least, clear);
      }
    }
  }
  return least;
}

}  // namespace

bool ShouldHold(const LevelController& level, const PlayerController& player, float gravity, float radius,
                bool lookAhead) {
  Flight f;
  f.x = player.transform().position().x;
  f.y = player.transform().position().y;
  f.v = player.playerRigidbody ? player.playerRigidbody->velocity().y : 0.0f;
  f.up = player.upForce;
  f.g = gravity > 0 ? gravity : 9.0f;
  f.radius = radius + kSafety;
  f.speed = level.levelSpeed;
  f.climbing = player.controlJump;
  const platform::TimeState& time = player.engine().time();
  f.fixedStep = time.fixedDeltaTime > 0 ? time.fixedDeltaTime : 0.02f;
  f.accumulated = std::clamp(static_cast<float>(time.time + time.deltaTime - time.fixedTime), 0.0f, f.fixedStep);
  // The middle of the gap ahead: climb while the apex is below it, touch again once the
  // avatar has fallen half a hop below it.
  const float hop = f.up * f.up / (2 * f.g);
  float low, high, target = f.y;
  if (SafeBand(level, f.x - radius, f.x + f.speed * 0.25f, radius, low, high) ||
      SafeBand(level, f.x - radius, f.x + radius, radius, low, high))
    target = (low + high) / 2;
  const bool middle = f.v > 0 ? f.y + f.v * f.v / (2 * f.g) < target : f.y + hop / 2 < target;
  if (!lookAhead) return middle;

  // Then a look ahead through the real parts: the best plan of at most two touches that begins
  // with a touch now, against the best that does not. A touch sets the climb speed at once, so
  // the choice is when, not how hard. The middle's choice stands unless it leads into a part
  // that the other choice misses.
  std::vector<Part> parts = partsAhead(level, f.x, f.speed * kFrame * kHorizon + 2);
  // A part further than this from the avatar in x cannot change a choice (scores at or above
  // kTight all count alike), so each is only looked at in the frames it passes close by.
  const float near = f.radius + kTight + 0.5f;
  const float perFrame = f.speed * kFrame;
  if (perFrame > 0)
    for (Part& p : parts) {
      p.fromFrame = static_cast<int>(std::floor((p.x0 - f.x - near) / perFrame));
      p.toFrame = static_cast<int>(std::ceil((p.x1 - f.x + near) / perFrame));
    }
  // The best plan of a group, stopping at the first that passes everything comfortably.
  auto best = [&](bool touchFirst) {
    float top = touchFirst ? -1e9f : planScore(f, parts, kNever, kNever);
    for (int first = touchFirst ? 0 : 2; first <= (touchFirst ? 0 : 30) && top < kTight; first += 2)
      for (int second = first + 2; second <= kHorizon && top < kTight; second += 2)
        top = std::max(top, planScore(f, parts, first, second == kHorizon ? kNever : second));
    return top;
  };
  const float chosen = best(middle);
  if (chosen >= kTight) return middle;
  return best(!middle) > chosen ? !middle : middle;
}

}  // namespace velmora::steering
