// The frame step of a running corridor: move, place, recycle, colour, pickups, physics.
#include <benchmark/benchmark.h>

#include "frame_meter.h"
#include "flow/game_manager.h"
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

}  // namespace

BENCHMARK_MAIN();
