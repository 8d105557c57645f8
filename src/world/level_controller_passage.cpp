// A way through: the openings that a block leaves between its solid parts, and the draws of a
// placement that keep one open between each block and the next.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/physics/collider.h"
#include "world/level_controller.h"
#include "world/player_controller.h"

namespace velmora {

using platform::Random;
using platform::SceneObject;
using platform::Transform;

namespace {

struct Span {
  float low, high;
};

// The solid parts' heights below a block's root, per unit of the root's height and relative to
// its y, so that they can be placed at any height and y.
size_t unitParts(const Transform& root, const Transform& t, std::span<Span> out, size_t n) {
  for (const Transform* child : t.children()) {
    n = unitParts(root, *child, out, n);
    auto* box = child->gameObject()->getComponent<platform::BoxCollider>();
    if (!box || box->isTrigger() || !box->enabled() || n == out.size()) continue;
    const float a = child->transformPoint(box->center() - box->size() * 0.5f).y;
    const float b = child->transformPoint(box->center() + box->size() * 0.5f).y;
    const float scale = root.lossyScale().y;
    if (std::abs(scale) < 1e-6f) continue;
    const float y = root.position().y;
    out[n++] = {(std::min(a, b) - y) / scale, (std::max(a, b) - y) / scale};
  }
  return n;
}

constexpr size_t kMaxParts = 16;
constexpr size_t kMaxOpenings = 8;
// Draws of one placement before the stream repairs the best of them.
constexpr int kDraws = 12;
// Heights tried across a range when a draw is repaired.
constexpr int kScanSteps = 48;

}  // namespace

size_t LevelController::OpeningsOf(const SceneObject& block, float height, float y, std::span<Opening> out) {
  std::array<Span, kMaxParts> parts;
  const Transform& root = block.transform();
  const size_t n = unitParts(root, root, parts, 0);
  std::sort(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(n),
            [](const Span& a, const Span& b) { return a.low < b.low; });
  size_t count = 0;
  float below = n > 0 ? parts[0].high : 0;
  for (size_t i = 1; i < n && count < out.size(); ++i) {
    if (parts[i].low > below) out[count++] = {y + below * height, y + parts[i].low * height};
    below = std::max(below, parts[i].high);
  }
  if (height < 0)
    for (size_t i = 0; i < count; ++i) std::swap(out[i].low, out[i].high);
  return count;
}

float LevelController::SharedOpening(std::span<const Opening> a, std::span<const Opening> b) {
  float best = -1e9f;
  for (const Opening& p : a)
    for (const Opening& q : b) best = std::max(best, std::min(p.high, q.high) - std::max(p.low, q.low));
  return best;
}

float LevelController::NeededPassage() const {
  float radius = 0.25f;
  if (const PlayerController* p = pController.get())
    if (auto* shape = p->getComponent<platform::SphereCollider>()) radius = shape->radius();
  return 2 * radius + passageMargin;
}

LevelController::Pool& LevelController::poolOf(MainBlockType kind) {
  switch (kind) {
    case MainBlockType::advancedBlock: return globalAdvancedBlockConatiner;
    case MainBlockType::advancedBlock2: return globalAdvancedBlock2Conatiner;
    default: return globalBasicBlockConatiner;
  }
}

const platform::ObjectTemplate* LevelController::prefabOf(MainBlockType kind) const {
  switch (kind) {
    case MainBlockType::advancedBlock: return advancedBlockPrefab;
    case MainBlockType::advancedBlock2: return advancedBlock2Prefab;
    default: return basicBlockPrefab;
  }
}

SceneObject* LevelController::stackOf(MainBlockType kind) const {
  switch (kind) {
    case MainBlockType::advancedBlock: return advancedBlockStack.get();
    case MainBlockType::advancedBlock2: return advancedBlock2Stack.get();
    default: return basicBlockStack.get();
  }
}

float LevelController::currentHeightOf(MainBlockType kind) {
  SceneObject* copy = frontOf(poolOf(kind), prefabOf(kind), stackOf(kind));
  return copy ? copy->transform().lossyScale().y : 1.0f;
}

float LevelController::extraHeight() {
  SceneObject* copy = frontOf(globalExtraBlockConatiner, extraBlockPrefab, extraBlockStack.get());
  return copy ? copy->transform().lossyScale().y : 1.0f;
}

LevelController::Draw LevelController::drawExtra(float lastY, float currentHeight, bool hard) const {
  Draw d;
  do {
    d.y = Random::Range(yMinExtraPos, yMaxExtraPos);
  } while (d.y == lastY);
  d.height = currentHeight;
  if (hard) {
    float a = lastMainBlockType == MainBlockType::advancedBlock ? -0.2f : -0.7f;
    d.height = Random::Range(a, 0.0f) + d.height;
  }
  d.width = Random::Range(minExtraBlockSizeX, maxExtraBlockSizeX);
  return d;
}

LevelController::Draw LevelController::drawMain(float lastY, bool hard) {
  if (unlockedBlockTypes.empty()) unlockedBlockTypes.push_back(MainBlockType::basicBlock);
  Draw d;
  d.kind = unlockedBlockTypes[static_cast<size_t>(Random::Range(0, static_cast<int>(unlockedBlockTypes.size())))];
  const float currentHeight = currentHeightOf(d.kind);
  if (d.kind == lastMainBlockType) {
    if (hard) {
      float lo = d.kind == MainBlockType::basicBlock ? -0.4f : d.kind == MainBlockType::advancedBlock ? -0.5f : -0.3f;
      float hi = d.kind == MainBlockType::basicBlock ? -0.3f : 0.0f;
      // A copy that keeps coming back as the same kind shrinks each time; the floor keeps
      // it from shrinking towards nothing.
      d.height = std::max(Random::Range(lo, hi) + currentHeight, minHardBlockHeight);
      d.y = Random::Range(yMinMainPos - 0.1f, yMaxMainPos + 0.1f);
    } else {
      d.height = currentHeight;
      d.y = Random::Range(yMinMainPos, yMaxMainPos);
    }
    d.width = Random::Range(1.0f, 1.4f);
  } else {
    d.height = Random::Range(1.2f, 1.5f);
    d.width = Random::Range(1.0f, 1.4f);
    d.y = lastY + Random::Range(-0.2f, 0.1f);
  }
  return d;
}

float LevelController::roomAfter(std::span<const Opening> last, const Draw& draw, bool extra) {
  SceneObject* copy = extra ? frontOf(globalExtraBlockConatiner, extraBlockPrefab, extraBlockStack.get())
                            : frontOf(poolOf(draw.kind), prefabOf(draw.kind), stackOf(draw.kind));
  if (!copy) return 1e9f;  // nothing to place: nothing to close
  std::array<Opening, kMaxOpenings> mine;
  const size_t n = OpeningsOf(*copy, draw.height, draw.y, mine);
  return SharedOpening(last, std::span<const Opening>(mine.data(), n));
}

LevelController::Draw LevelController::repairDraw(std::span<const Opening> last, Draw best, float bestRoom, bool extra,
                                                  float lastY, bool hard) {
  // No draw left room enough: the placement within the rule's ranges that leaves the most,
  // looked for across the y range at the drawn height, then at the least loss the rule allows
  // (for a main block, as the same kind as the last one).
  const float need = NeededPassage();
  Draw found = best;
  auto scan = [&](Draw d, float lo, float hi) {
    for (int i = 0; i <= kScanSteps; ++i) {
      d.y = lo + (hi - lo) * static_cast<float>(i) / kScanSteps;
      if (extra && d.y == lastY) continue;
      const float room = roomAfter(last, d, extra);
      if (room > bestRoom) found = d, bestRoom = room;
      if (bestRoom >= need) return true;
    }
    return false;
  };
  if (extra) {
    if (scan(best, yMinExtraPos, yMaxExtraPos)) return found;
    Draw whole = best;
    whole.height = extraHeight();
    scan(whole, yMinExtraPos, yMaxExtraPos);
    return found;
  }
  const float spread = hard ? 0.1f : 0.0f;
  if (best.kind != lastMainBlockType ? scan(best, lastY - 0.2f, lastY + 0.1f)
                                     : scan(best, yMinMainPos - spread, yMaxMainPos + spread))
    return found;
  Draw same = best;
  same.kind = lastMainBlockType;
  const float current = currentHeightOf(same.kind);
  const float least = same.kind == MainBlockType::basicBlock ? -0.3f : 0.0f;
  same.height = hard ? std::max(current + least, minHardBlockHeight) : current;
  scan(same, yMinMainPos - spread, yMaxMainPos + spread);
  return found;
}

LevelController::Draw LevelController::nextDraw(const SceneObject& last, bool extra, bool hard) {
  const Transform& lt = last.transform();
  const float lastY = lt.localPosition().y;
  std::array<Opening, kMaxOpenings> openings;
  const size_t n = OpeningsOf(last, lt.lossyScale().y, lastY, openings);
  const std::span<const Opening> behind(openings.data(), n);
  const float need = NeededPassage();
  Draw best;
  float bestRoom = -1e9f;
  // The rule's draws, again while they leave no avatar a way from the last block into this
  // one; on Easy and Normal the first draw always leaves one.
  for (int attempt = 0; attempt < kDraws; ++attempt) {
    const Draw d = extra ? drawExtra(lastY, extraHeight(), hard) : drawMain(lastY, hard);
    ++placementCounts.drawn[extra ? PlacementCounts::kExtra : static_cast<size_t>(d.kind)];
    const float room = n == 0 ? 1e9f : roomAfter(behind, d, extra);
    if (room > bestRoom) best = d, bestRoom = room;
    if (bestRoom >= need) return best;
    if (attempt == 0) ++placementCounts.redrawn;
  }
  ++placementCounts.repaired;
  return repairDraw(behind, best, bestRoom, extra, lastY, hard);
}

}  // namespace velmora
