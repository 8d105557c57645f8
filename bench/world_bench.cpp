// The frame step of a running corridor: move, place, recycle, colour, pickups, physics.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <box2d/box2d.h>

#include "frame_meter.h"
#include "flow/game_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "scenes/game_scenes.h"
#include "scenes/world_scene.h"
#include "world/level_controller.h"
#include "world/player_controller.h"

namespace {

using namespace velmora;

struct RunningCorridor {
  platform::Engine engine;
  // parked: the avatar is out of the corridor's way, so no block comes near it. Otherwise it
  // hangs kinematic at its place in the corridor: blocks and pickups pass through its reach
  // (it picks the pickups up) but a kinematic body never crashes, so the run never ends.
  explicit RunningCorridor(bool parked) {
    platform::Random::initState(7);
    RegisterGameComponents();
    engine.scenes().addScene("World", [](platform::Engine& e) { BuildWorldScene(e); });
    engine.scenes().loadScene(0);
    engine.step(1.0 / 60.0);
    GameManager::Instance()->StartGame();
    GameManager::Instance()->StartFlight();  // the first press: the corridor moves from here
    auto* player = PlayerController::Instance();
    player->playerRigidbody->setKinematic(true);
    if (parked) player->transform().setPosition({0, 500, 0});
    for (int i = 0; i < 600; ++i) engine.step(1.0 / 60.0);  // past the unlock schedule's start
  }
};

void measureFrames(benchmark::State& state, bool parked) {
  RunningCorridor run(parked);
  LevelController* level = LevelController::Instance();
  velmora::bench::FrameMeter meter(state);
  size_t framesWithoutPickup = 0, allocatingFramesWithoutPickup = 0;
  for (auto _ : state) {
    size_t pickupsBefore = run.engine.objectCount();
    platform::SceneObject* lastBefore = level->lastBlockInstance.get();
    size_t used = meter.step(run.engine);
    // Pickups are the one thing made during a run: frames that make none must not allocate.
    bool madePickup = run.engine.objectCount() > pickupsBefore ||
                      (level->lastBlockInstance.get() != lastBefore && run.engine.objectCount() != pickupsBefore);
    if (!madePickup) {
      ++framesWithoutPickup;
      allocatingFramesWithoutPickup += used > 0;
    }
  }
  meter.report(state);
  state.counters["allocating_frames_without_pickup"] = static_cast<double>(allocatingFramesWithoutPickup);
  state.counters["frames_without_pickup"] = static_cast<double>(framesWithoutPickup);
}

void BM_CorridorFrame(benchmark::State& state) { measureFrames(state, true); }
BENCHMARK(BM_CorridorFrame)->Iterations(3000);

// The same corridor with the avatar in it: the blocks near it are in Box2D.
void BM_CorridorFrameAvatarInPlace(benchmark::State& state) { measureFrames(state, false); }
BENCHMARK(BM_CorridorFrameAvatarInPlace)->Iterations(3000);

// The floor under the corridor's physics: Box2D alone stepping the avatar and the two blocks
// nearest it, each block one kinematic body with its volumes, moved as the corridor moves them.
void addVolumes(b2Body& body, const platform::Transform& root, const platform::Transform& t) {
  for (const auto& c : t.gameObject()->components()) {
    auto* volume = dynamic_cast<platform::Collider*>(c.get());
    if (!volume || !volume->isActiveAndEnabled()) continue;
    platform::Vector3 scale = glm::abs(t.lossyScale());
    platform::Vector3 centre = t.transformPoint(volume->center()) - root.position();
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef def;
    if (auto* b = dynamic_cast<platform::BoxCollider*>(volume)) {
      box.SetAsBox(0.5f * b->size().x * scale.x, 0.5f * b->size().y * scale.y, b2Vec2(centre.x, centre.y), 0);
      def.shape = &box;
    } else {
      circle.m_p.Set(centre.x, centre.y);
      circle.m_radius = static_cast<platform::SphereCollider*>(volume)->radius() * std::max({scale.x, scale.y, scale.z});
      def.shape = &circle;
    }
    def.isSensor = volume->isTrigger();
    body.CreateFixture(&def);
  }
  for (const platform::Transform* child : t.children()) addVolumes(body, root, *child);
}

void BM_BareBox2DStepTwoBlocksNearAvatar(benchmark::State& state) {
  RunningCorridor run(false);
  const platform::Transform& avatar = PlayerController::Instance()->transform();
  std::vector<platform::SceneObject*> blocks;
  run.engine.findAllWithTag("Block", blocks);
  const float x = avatar.position().x;
  std::sort(blocks.begin(), blocks.end(), [x](platform::SceneObject* a, platform::SceneObject* b) {
    return std::abs(a->transform().position().x - x) < std::abs(b->transform().position().x - x);
  });
  if (blocks.size() > 2) blocks.resize(2);
  // The corridor's own speed, from one more frame.
  const float before = blocks[0]->transform().position().x;
  run.engine.step(1.0 / 60.0);
  const float speed = (blocks[0]->transform().position().x - before) * 60.0f;

  b2World world(b2Vec2(0, -9.81f));
  b2BodyDef avatarDef;
  avatarDef.type = b2_kinematicBody;
  avatarDef.position.Set(avatar.position().x, avatar.position().y);
  addVolumes(*world.CreateBody(&avatarDef), avatar, avatar);
  std::vector<std::pair<b2Body*, b2Vec2>> moving;
  for (platform::SceneObject* block : blocks) {
    b2BodyDef def;
    def.type = b2_kinematicBody;
    def.position.Set(block->transform().position().x, block->transform().position().y);
    b2Body* body = world.CreateBody(&def);
    addVolumes(*body, block->transform(), block->transform());
    moving.emplace_back(body, def.position);
  }
  // They start over every half second, staying near the avatar.
  const float step = 0.02f, dx = speed * step;
  int n = 0;
  for (auto _ : state) {
    ++n;
    for (auto& [body, start] : moving) {
      b2Vec2 p = n % 25 == 0 ? start : body->GetPosition() + b2Vec2(dx, 0);
      body->SetTransform(p, 0);
      body->SetAwake(true);
    }
    world.Step(step, 8, 3);
    benchmark::DoNotOptimize(world.GetContactCount());
  }
  state.counters["fixtures"] = static_cast<double>(world.GetProxyCount());
  state.counters["bodies"] = static_cast<double>(world.GetBodyCount());
}
BENCHMARK(BM_BareBox2DStepTwoBlocksNearAvatar)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
