// A frame of a run whose record lists many completed challenges (a long-played or edited save):
// the run checks its open score challenge every frame, and that check must not grow with the
// list. Compare the two arguments: 0 and 3000 completed IDs should cost about the same.
#include <benchmark/benchmark.h>

#include <string>

#include "data/database_manager.h"
#include "flow/game_manager.h"
#include "frame_meter.h"
#include "meta/challenges_manager.h"
#include "platform/physics/rigidbody.h"
#include "running_game.h"
#include "world/player_controller.h"

namespace {

using namespace velmora;

void BM_RunFrameWithCompletedChallenges(benchmark::State& state) {
  velmora::bench::RunningGame run("velmora-challenges-bench", {}, [](PlayerController& player) {
    player.playerRigidbody->setKinematic(true);
    player.transform().setPosition({0, 500, 0});
  }, 60);
  GameManager& gm = *GameManager::Instance();
  ChallengesManager& cm = *ChallengesManager::Instance();
  // IDs the catalogue lacks: every catalogue challenge stays open, so none of the checks end early.
  gm.playerData.completedChallengeIDs.clear();
  for (int64_t i = 0; i < state.range(0); ++i) gm.playerData.completedChallengeIDs.push_back("old_" + std::to_string(i));
  // An open score challenge of the run's difficulty, out of the parked avatar's reach.
  std::string scoreID;
  for (ChallengeSet& c : DatabaseManager::Instance()->baseChallengesData.challengeSets)
    if (c.challengeType == ChallengeType::ScoreReach && scoreID.empty()) {
      c.value = 1000000000;
      scoreID = c.challengeID;
      gm.playerData.selectedDifficulty = static_cast<int>(c.difficultyType);
    }
  gm.playerData.currentChallengeIDs = {scoreID, "", ""};
  gm.playerData.currentChallengeStatuses = {-1, -1, -1};
  cm.SetupChallenges();
  for (int i = 0; i < 10; ++i) run.engine.step(1.0 / 60.0);
  if (!cm.IsSlotOpen(0)) state.SkipWithError("no open score challenge to check");

  velmora::bench::FrameMeter meter(state);
  for (auto _ : state) meter.step(run.engine);
  meter.report(state);
  state.counters["completed_ids"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_RunFrameWithCompletedChallenges)->Arg(0)->Arg(3000)->Iterations(2000);

}  // namespace
