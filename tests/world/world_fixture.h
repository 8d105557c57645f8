#pragma once
// The world scene in a headless engine, set up and ready for a run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "flow/game_manager.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/camera.h"
#include "scenes/world_scene.h"
#include "support/test_engine.h"
#include "world/level_controller.h"
#include "world/player_controller.h"

namespace velmora::test {

// An x-y rectangle in world space.
struct Rect {
  float x0, x1, y0, y1;
  // Distance from the point (x, y); 0 inside.
  float distance(float x, float y) const {
    float dx = std::max({x0 - x, 0.0f, x - x1});
    float dy = std::max({y0 - y, 0.0f, y - y1});
    return std::sqrt(dx * dx + dy * dy);
  }
};

// Appends the rectangles of the enabled solid volumes in the object's subtree (a block's
// pillars and obstacles; its colour trigger and pickups are not solid).
inline void appendSolidRects(const platform::SceneObject* object, std::vector<Rect>& out) {
  for (const auto* part : object->transform().children()) {
    appendSolidRects(part->gameObject(), out);
    auto* box = part->gameObject()->getComponent<platform::BoxCollider>();
    if (!box || box->isTrigger() || !box->enabled()) continue;
    platform::Vector3 a = part->transformPoint(box->center() - box->size() * 0.5f);
    platform::Vector3 b = part->transformPoint(box->center() + box->size() * 0.5f);
    out.push_back({std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)});
  }
}

struct World {
  TestEngine t;
  GameManager* gm = nullptr;
  LevelController* level = nullptr;
  PlayerController* player = nullptr;

  explicit World(WorldSceneOptions options = {}, uint64_t seed = 12345)
      : t([options](platform::Engine& e) { BuildWorldScene(e, options); }) {
    platform::Random::initState(seed);
    t.step();
    gm = GameManager::Instance();
    level = LevelController::Instance();
    player = PlayerController::Instance();
  }

  static WorldSceneOptions difficulty(GameMode mode) {
    WorldSceneOptions o;
    o.difficulty = static_cast<int>(mode);
    return o;
  }

  void hold(bool down) { platform::InputState::of(t.engine()).mouseButton(0, down); }

  // A run flying at once, as after its first press.
  void startRun() {
    gm->StartGame();
    gm->StartFlight();
  }

  // The continue after a crash, as the game flow runs it: the corridor rebuilt and the avatar
  // reset on the continue screen, then the run restarted once the countdown is over.
  void rebuildAfterCrash() {
    level->LevelRegenerator(gm->crashedBlockInstance.get());
    player->ResetPlayer();
  }
  void restartRun() {
    gm->FinalRestart();
    gm->StartFlight();
  }

  // Live blocks in placement order.
  std::vector<platform::SceneObject*> blocks() const {
    std::vector<platform::SceneObject*> out;
    for (size_t i = 0; i < level->holderBlocks.size(); ++i) out.push_back(level->holderBlocks[i].get());
    return out;
  }
  static bool isExtra(const platform::SceneObject* b) { return b->name() == "ExtraBlock"; }
  static bool isMain(const platform::SceneObject* b) { return !isExtra(b); }
};

}  // namespace velmora::test
