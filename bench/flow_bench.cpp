// A frame of a run through the real main scene: the hub's score and unlock checks, the HUD
// update, the power-up timers, and the corridor under them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "frame_meter.h"
#include "running_game.h"
#include "flow/game_manager.h"
#include "platform/physics/rigidbody.h"
#include "world/level_controller.h"
#include "world/player_controller.h"

namespace {

using namespace velmora;


void BM_RunFrame(benchmark::State& state) {
  // Kinematic and out of the corridor's way: the run never ends.
  velmora::bench::RunningGame run("velmora-flow-bench", {}, [](PlayerController& player) {
    player.playerRigidbody->setKinematic(true);
    player.transform().setPosition({0, 500, 0});
  }, 600);
  GameManager& gm = *GameManager::Instance();
  velmora::bench::FrameMeter meter(state);
  size_t quietFrames = 0, allocatingQuietFrames = 0;
  for (auto _ : state) {
    // Both power-up timers run through the whole measurement.
    if (!gm.isScore2xInUse) gm.CollectiblePowerup(CollectibleTypes::Score2x);
    if (!gm.isShieldInUse) gm.CollectiblePowerup(CollectibleTypes::Shield);
    const size_t objectsBefore = run.engine.objectCount();
    const auto shownBefore = static_cast<long>(std::floor(gm.currentScore * 10));
    const size_t used = meter.step(run.engine);
    // The HUD shows the score to a tenth: a frame that changes neither that nor the pickups
    // on the blocks must not allocate.
    const bool quiet = run.engine.objectCount() == objectsBefore &&
                       static_cast<long>(std::floor(gm.currentScore * 10)) == shownBefore;
    if (quiet) {
      ++quietFrames;
      allocatingQuietFrames += used > 0;
    }
  }
  meter.report(state);
  state.counters["quiet_frames"] = static_cast<double>(quietFrames);
  state.counters["allocating_quiet_frames"] = static_cast<double>(allocatingQuietFrames);
}
BENCHMARK(BM_RunFrame)->Iterations(3000);

}  // namespace
