#include "autoplay/steering.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/engine.h"
#include "platform/physics/collider.h"

#include "platform/physics/rigidbody.h"
#include "world/level_controller.h"
#include "world/player_controller.h"

namespace velmora::steering {

namespace {

// Calls f(x0, x1, y0, y1) with the box of each solid volume of a block (its pillars and
// obstacles; not its trigger or its pickups).
template <class F>
void forSolidParts(const platform::Transform& t, F&& f) {
  for (const platform::Transform* child : t.children()) {
    forSolidParts(*child, f);
    auto* box = child->gameObject()->getComponent<platform::BoxCollider>();
    if (!box || box->isTrigger() || !box->enabled() || !child->gameObject()->activeInHierarchy()) continue;
    platform::Vector3 a = child->transformPoint(box->center() - box->size() * 0.5f);
    platform::Vector3 b = child->transformPoint(box->center() + box->size() * 0.5f);
    f(std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y));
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

// The model steps frames, the avatar fixed steps: keep this much further from every part.
constexpr float kSafety = 0.05f;
constexpr float kFrame = 1.0f / 60;
constexpr int kMaxBlocked = 6;  // closed stretches of heights per frame
constexpr int kNodeBudget = 12000;  // search steps per decision before it settles for the furthest
// States remembered as dead ends: a search never fills three quarters of it (kNodeBudget at
// most), so it answers exactly, and it is small enough to stay in the cache.
constexpr size_t kTableSize = size_t{1} << 14;
static_assert(kNodeBudget * 4 <= kTableSize * 3, "a search must not fill the table");
constexpr int kUncheckedFrames = 4;  // frames a flight is followed before it is checked again
// A state's key: the frame (below kHorizon) in bits 40-46, height and speed below.
constexpr int kKeyBits = 47;
constexpr uint64_t kStampLimit = uint64_t{1} << (64 - kKeyBits);
static_assert(kHorizon <= 128, "the frame must fit the key's seven bits");

// std::lround, without the library call the search made twice a state. For these magnitudes a
// float half away from the next whole number stays clear of it once the half is added in
// double, so the truncation rounds exactly; others (and NaN) go to the library. Without
// branches: which way a state rounds is a coin toss the processor cannot predict.
long roundHalfAway(float f) {
  if (!(std::fabs(f) < 1e9f)) return std::lround(f);
  const double d = f;
  return static_cast<long>(d + std::copysign(0.5, d));
}

// One fixed step of the avatar: a climbing step moves at the climb speed and keeps it (the
// speed is set, not added); a falling one first loses a step of gravity, then moves.
void fixedStepOf(float& y, float& v, bool climb, float up, float g, float dt) {
  if (climb) v = up;
  else v -= g * dt;
  y += v * dt;
}

struct Blocked {
  float low, high;
};

// What the look-ahead knows of one frame ahead: the heights closed to the avatar's centre,
// and how many fixed steps the engine runs in it.
struct FrameAhead {
  std::array<Blocked, kMaxBlocked> blocked;
  int count = 0;
  int steps = 0;
  float aim = 0;  // the middle of the corridor a little further on
  // The same stretches as lows and highs apart, the unused ones empty (+inf, -inf), so that
  // a height is tested against all of them at once and without a branch to mispredict.
  static constexpr size_t kLanes = 8;
  static_assert(kMaxBlocked <= static_cast<int>(kLanes));
  std::array<float, kLanes> lows, highs;

  void clear() {
    count = 0;
    lows.fill(std::numeric_limits<float>::infinity());
    highs.fill(-std::numeric_limits<float>::infinity());
  }
  void add(float low, float high) {
    lows[static_cast<size_t>(count)] = low;
    highs[static_cast<size_t>(count)] = high;
    blocked[static_cast<size_t>(count++)] = {low, high};
  }
  // Whether y lies strictly inside one of the stretches (never for NaN).
  bool closes(float y) const {
#if defined(__SSE2__)
    const __m128 at = _mm_set1_ps(y);
    const __m128 in0 = _mm_and_ps(_mm_cmpgt_ps(at, _mm_loadu_ps(&lows[0])), _mm_cmplt_ps(at, _mm_loadu_ps(&highs[0])));
    const __m128 in1 = _mm_and_ps(_mm_cmpgt_ps(at, _mm_loadu_ps(&lows[4])), _mm_cmplt_ps(at, _mm_loadu_ps(&highs[4])));
    return _mm_movemask_ps(_mm_or_ps(in0, in1)) != 0;
#else
    bool in = false;
    for (size_t i = 0; i < kLanes; ++i) in |= (y > lows[i]) & (y < highs[i]);
    return in;
#endif
  }
};

// The flight model and what lies ahead, built once per decision.
struct Search {
  std::array<FrameAhead, kHorizon> frames;
  std::array<bool, kHorizon> path{};  // the touches of the furthest flight found
  std::array<bool, kHorizon> branch{};  // the touches of the flight being tried
  float up = 3.6f, g = 9.0f, fixedStep = 0.02f;
  float halfHop = 0.36f;  // up * up / (4 * g), the same for every state of a decision
  int nodes = 0, budget = kNodeBudget;
  int deepest = 0;  // frames the furthest flight found gets through
  // States already seen to lead nowhere (frame, height and speed, roughly), in an open table
  // that a new stamp empties. A slot holds its stamp above the key, so a probe reads one word
  // (the search's time goes mostly to these reads missing the cache); the stamp wraps after
  // kStampLimit searches, and the table is wiped then.
  std::vector<uint64_t> slots = std::vector<uint64_t>(kTableSize);
  uint64_t stamp = 0;
  size_t filled = 0;
  // What the frames' step counts were worked out from.
  float stepsLeft = 0, stepsFixedStep = 0;
  bool stepsKnown = false;

  int tableBits = 14;  // the part of the table this search uses: 2^tableBits slots
  size_t fullAt = 0;   // three quarters of it (2^tableBits is a multiple of 4)

  // A new search of at most nodeBudget steps. It uses the smallest part of the table that it
  // cannot fill beyond three quarters (the answers do not depend on the size), so a short one
  // stays in the first level of the cache.
  void forget(int nodeBudget) {
    if (++stamp == kStampLimit) {
      std::fill(slots.begin(), slots.end(), 0);
      stamp = 1;
    }
    filled = 0;
    nodes = 0;
    budget = nodeBudget;
    tableBits = 10;
    while (tableBits < 14 && static_cast<size_t>(nodeBudget) * 4 > (size_t{3} << tableBits)) ++tableBits;
    fullAt = (size_t{3} << tableBits) / 4;
  }

  // False when the state was seen before (or the table is too full to tell).
  bool firstVisit(uint64_t key) {
    if (filled > fullAt) return false;
    const uint64_t mine = (stamp << kKeyBits) | key;
    const size_t mask = (size_t{1} << tableBits) - 1;
    size_t i = (key * 0x9E3779B97F4A7C15ull) >> (64 - tableBits);
    for (;; i = (i + 1) & mask) {
      if (slots[i] >> kKeyBits != stamp) {
        slots[i] = mine;
        ++filled;
        return true;
      }
      if (slots[i] == mine) return false;
    }
  }

  bool hits(int s, float y) const {
    return frames[static_cast<size_t>(s)].closes(y);
  }

  static uint64_t key(int s, float y, float v) {
    const auto yq = static_cast<uint64_t>(roundHalfAway(y * 50) + (1 << 20)) & 0xFFFFF;
    const auto vq = static_cast<uint64_t>(roundHalfAway(v * 50) + (1 << 15)) & 0xFFFF;
    return (static_cast<uint64_t>(s) << 40) | (yq << 16) | vq;
  }

  // Frame s's fixed steps; false when one of them touches a part.
  bool step(int s, float& y, float& v, bool climb) const {
    const FrameAhead& fa = frames[static_cast<size_t>(s)];
    if (fa.steps == 0) return !hits(s, y);  // the blocks still move up to the avatar
    for (int k = 0; k < fa.steps; ++k) {
      fixedStepOf(y, v, climb, up, g, fixedStep);
      if (hits(s, y)) return false;
    }
    return true;
  }

  // The furthest frame a flight from this state reaches (kHorizon: clear to the end), trying
  // first the touch that heads for the frame's aim; a flight that gets through leaves its
  // touches in path.
  int fly(int s, float y, float v, bool climb) {
    if (++nodes > budget) return s;
    branch[static_cast<size_t>(s)] = climb;
    if (!step(s, y, v, climb)) return s;
    if (s >= deepest) {
      // The furthest flight so far, for when none gets through.
      std::copy(branch.begin() + 1, branch.begin() + s + 1, path.begin() + 1);
      deepest = s + 1;
    }
    if (s + 1 == kHorizon) return kHorizon;
    if (!firstVisit(key(s, y, v))) return s;
    const float aim = frames[static_cast<size_t>(s)].aim;
    const bool first = v > 0 ? y + v * v / (2 * g) < aim : y + halfHop < aim;
    int furthest = s;
    for (bool touch : {first, !first}) {
      furthest = std::max(furthest, fly(s + 1, y, v, touch));
      if (furthest == kHorizon) break;
    }
    return furthest;
  }

  // The aim of each frame from lowest on, which only a search needs: the middle between the
  // floor and the ceiling a few frames on (a frame with neither in view keeps the aim of the
  // frame after it; the last, target). Frames before lowest keep what they had.
  void setAims(float target, float y, int lowest) {
    constexpr int kLead = 8;
    float aim = target;
    for (int s = kHorizon - 1; s >= lowest; --s) {
      const FrameAhead& at = frames[static_cast<size_t>(std::min(s + kLead, kHorizon - 1))];
      float floor = -1e9f, ceiling = 1e9f;
      for (int i = 0; i < at.count; ++i) {
        const Blocked& bl = at.blocked[static_cast<size_t>(i)];
        if (bl.low < y - 4) floor = std::max(floor, bl.high);
        if (bl.high > y + 4) ceiling = std::min(ceiling, bl.low);
      }
      if (floor > -1e8f && ceiling < 1e8f) aim = (floor + ceiling) / 2;
      frames[static_cast<size_t>(s)].aim = aim;
    }
  }

  // How far last decision's flight, a frame on, still gets: its touches for the frames it was
  // checked through, then a short search for the frames it was not.
  int follow(const Memory& memory, float y, float v, bool climb, float target) {
    const float avatarY = y;
    const int checked = std::max(1, kHorizon - 1 - memory.unchecked);
    for (int s = 0; s < checked; ++s) {
      const bool touch = s == 0 ? climb : memory.touches[static_cast<size_t>(s + 1)];
      path[static_cast<size_t>(s)] = branch[static_cast<size_t>(s)] = touch;
      if (!step(s, y, v, touch)) return s;
    }
    setAims(target, avatarY, checked);  // the search below reads no earlier frame's
    forget(kNodeBudget / 8);
    deepest = checked;
    int reached = checked;
    for (bool touch : {false, true}) {
      reached = std::max(reached, fly(checked, y, v, touch));
      if (reached == kHorizon) break;
    }
    return reached;
  }

  // The furthest a search from the state after frame 0 gets, beginning with this touch.
  int searchFrom(float y, float v, bool touch, int nodeBudget) {
    forget(nodeBudget);
    deepest = 1;
    path[1] = touch;
    return fly(1, y, v, touch);
  }
};

// A block's solid parts, x taken from the block's centre. A placed block keeps its parts
// until it is placed again, so they are kept by block and looked up again while its scale and
// height stay those they were read at.
struct Part {
  float x0, x1, y0, y1;
};
struct KnownBlock {
  platform::Handle handle;
  platform::Vector3 scale{};
  float y = 0;
  int count = 0;
  std::array<Part, 6> parts{};
};

std::span<const Part> partsOf(const platform::SceneObject& block) {
  static thread_local std::array<KnownBlock, 64> known;
  const platform::Transform& t = block.transform();
  KnownBlock& k = known[block.handle().index % known.size()];
  const platform::Vector3 scale = t.lossyScale();
  const platform::Vector3 at = t.position();
  if (!(k.handle == block.handle()) || k.scale != scale || k.y != at.y) {
    k.handle = block.handle();
    k.scale = scale;
    k.y = at.y;
    k.count = 0;
    forSolidParts(t, [&](float x0, float x1, float y0, float y1) {
      if (k.count < static_cast<int>(k.parts.size())) k.parts[static_cast<size_t>(k.count++)] = {x0 - at.x, x1 - at.x, y0, y1};
    });
  }
  return {k.parts.data(), static_cast<size_t>(k.count)};
}

// Adds the heights that a part closes to the avatar's centre at horizontal distance dx.
void block(FrameAhead& fa, float y0, float y1, float dx, float radius) {
  if (dx >= radius || fa.count == kMaxBlocked) return;
  const float reach = dx > 0 ? std::sqrt(radius * radius - dx * dx) : radius;
  fa.add(y0 - reach, y1 + reach);
}

}  // namespace

bool ShouldHold(const LevelController& level, const PlayerController& player, float gravity, float radius,
                bool lookAhead, Memory* memory) {
  const float x = player.transform().position().x;
  const float y = player.transform().position().y;
  const float v = player.playerRigidbody ? player.playerRigidbody->velocity().y : 0.0f;
  const float up = player.upForce;
  const float g = gravity > 0 ? gravity : 9.0f;
  const float speed = level.levelSpeed;
  // The middle of the gap ahead: climb while the apex is below it, touch again once the
  // avatar has fallen half a hop below it.
  float target = y;
  auto middleChoice = [&] {
    const float hop = up * up / (2 * g);
    float low, high;
    if (SafeBand(level, x - radius, x + speed * 0.25f, radius, low, high) ||
        SafeBand(level, x - radius, x + radius, radius, low, high))
      target = (low + high) / 2;
    return v > 0 ? y + v * v / (2 * g) < target : y + hop / 2 < target;
  };
  if (!lookAhead) return middleChoice();

  const platform::TimeState& time = player.engine().time();
  const float fixedStep = time.fixedDeltaTime > 0 ? time.fixedDeltaTime : 0.02f;
  // What the engine has left over from its fixed steps so far.
  const float left = std::clamp(static_cast<float>(time.time - time.fixedTime), 0.0f, fixedStep);
  const uint64_t frame = time.frameCount;
  const bool climbing = player.controlJump;
  const platform::SceneObject* newest = level.lastBlockInstance.get();
  const platform::Handle newestHandle = newest ? newest->handle() : platform::Handle{};
  // Where the coming frame takes the avatar, by the touch it read last.
  float nextY = y, nextV = v;
  for (float acc = left + kFrame; acc + 1e-6f >= fixedStep; acc -= fixedStep)
    fixedStepOf(nextY, nextV, climbing, up, g, fixedStep);
  // A flight checked through to the horizon a few frames ago is flown on unchecked while the
  // avatar is where it said and no block has been placed since: nothing ahead has changed but
  // for the slow rise of the speed.
  if (memory && memory->valid && memory->reached == kHorizon && memory->frame + 1 == frame &&
      memory->unchecked < kUncheckedFrames && memory->touches[1] == climbing && memory->newest == newestHandle &&
      std::abs(y - memory->y) < 1e-4f && std::abs(v - memory->v) < 1e-4f) {
    std::copy(memory->touches.begin() + 1, memory->touches.end(), memory->touches.begin());
    memory->touches[kHorizon - 1] = false;
    memory->frame = frame;
    memory->y = nextY;
    memory->v = nextV;
    ++memory->unchecked;
    return memory->touches[1];
  }

  // Otherwise a look ahead through the real parts: a search over the touches of the coming
  // frames for a flight that clears every part to the horizon. The flight found last frame is
  // kept while it still gets through; otherwise the middle's choice stands when a flight
  // begins with it, and the other choice when it gets further.
  static thread_local Search search;
  search.up = up;
  search.g = g;
  search.halfHop = up * up / (4 * g);
  search.fixedStep = fixedStep;
  // The fixed steps of each frame follow from what is left over alone, and it repeats.
  if (left != search.stepsLeft || fixedStep != search.stepsFixedStep || !search.stepsKnown) {
    float acc = left;
    for (FrameAhead& fa : search.frames) {
      fa.steps = 0;
      acc += kFrame;
      while (acc + 1e-6f >= search.fixedStep) acc -= search.fixedStep, ++fa.steps;
    }
    search.stepsLeft = left;
    search.stepsFixedStep = fixedStep;
    search.stepsKnown = true;
  }
  for (FrameAhead& fa : search.frames) fa.clear();
  const float r = radius + kSafety;
  const float perFrame = speed * kFrame;
  const float reach = perFrame * kHorizon + r;
  for (size_t i = 0; i < level.holderBlocks.size(); ++i) {
    const platform::SceneObject* b = level.holderBlocks[i].get();
    if (!b) continue;
    const auto& t = b->transform();
    const float half = t.lossyScale().x / 2, cx = t.position().x;
    if (cx + half < x - r || cx - half > x + reach) continue;
    for (const Part& p : partsOf(*b)) {
      const float x0 = cx + p.x0, x1 = cx + p.x1;
      // Only the frames in which the part passes within reach of the avatar.
      int from = 0, to = kHorizon - 1;
      if (perFrame > 0) {
        from = std::max(0, static_cast<int>(std::floor((x0 - x - r) / perFrame)) - 2);
        to = std::min(kHorizon - 1, static_cast<int>(std::ceil((x1 - x + r) / perFrame)) + 1);
      }
      for (int s = from; s <= to; ++s) {
        // The engine moves the blocks after the frame's fixed steps and finds the contact at
        // the next one: a part counts where it is at both ends of the frame.
        const float shift = perFrame * static_cast<float>(s);
        const float dx = std::max({x0 - (shift + perFrame) - x, 0.0f, x - (x1 - shift)});
        block(search.frames[static_cast<size_t>(s)], p.y0, p.y1, dx, r);
      }
    }
  }
  auto setAims = [&] { search.setAims(target, y, 0); };

  auto remember = [&](bool touch, int reached) {
    if (!memory) return touch;
    memory->valid = true;
    memory->reached = reached;
    memory->frame = frame;
    memory->unchecked = 0;
    memory->newest = newestHandle;
    memory->y = nextY;
    memory->v = nextV;
    memory->touches = search.path;
    memory->touches[1] = touch;
    return touch;
  };
  // Last frame's flight, a frame on, while it gets as far as it did: through to the horizon,
  // or to the same wall when none got through (a search then would only find it again).
  if (memory && memory->valid && memory->frame + 1 == frame && memory->touches[1] == climbing) {
    const int reached = search.follow(*memory, y, v, climbing, target);
    if (reached == kHorizon) return remember(memory->touches[2], reached);
    if (memory->reached < kHorizon && reached >= memory->reached - 1) {
      // Now and then a short search for a way out that a longer one missed.
      const std::array<bool, kHorizon> walled = search.path;
      float y0 = y, v0 = v;
      if (frame % 4 == 0 && search.step(0, y0, v0, climbing)) {
        const bool middle = middleChoice();
        setAims();  // the middle's target is known now
        if (search.searchFrom(y0, v0, middle, kNodeBudget / 4) == kHorizon) return remember(middle, kHorizon);
      }
      search.path = walled;
      return remember(memory->touches[2], reached);
    }
  }

  const bool middle = middleChoice();
  setAims();  // the middle's target is known now
  // Frame 0 climbs or falls by the touch read last frame; the choice is frame 1's.
  float y0 = y, v0 = v;
  if (!search.step(0, y0, v0, climbing)) {
    if (memory) memory->valid = false;
    return middle;  // too late to choose
  }
  const int withMiddle = search.searchFrom(y0, v0, middle, kNodeBudget);
  if (withMiddle == kHorizon) return remember(middle, kHorizon);
  const std::array<bool, kHorizon> middlePath = search.path;
  const int withOther = search.searchFrom(y0, v0, !middle, kNodeBudget / 2);
  if (withOther > withMiddle) return remember(!middle, withOther);
  search.path = middlePath;
  return remember(middle, withMiddle);
}

}  // namespace velmora::steering
