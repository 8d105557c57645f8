// Autoplay runs across the three difficulties with the game's invariants checked throughout.
// Short by default; VELMORA_SOAK_RUNS=N sets the count, VELMORA_LONG=1 (scripts/test --long)
// plays 2,000.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "autoplay/run_log.h"
#include "autoplay_fixture.h"
#include "data/game_config.h"
#include "data/save_file.h"
#include "flow/flow_fixture.h"
#include "world/player_controller.h"

namespace velmora::test {
namespace {

int SoakRuns() {
  if (const char* n = std::getenv("VELMORA_SOAK_RUNS")) return std::max(1, std::atoi(n));
  if (const char* l = std::getenv("VELMORA_LONG"); l && std::string(l) == "1") return 2000;
  return 6;
}

TEST(Soak, EveryInvariantHoldsAfterEveryRun) {
  TempDir dir;
  LogCapture log;
  const int runs = SoakRuns();
  AutoplayOptions o = SessionOptions(runs, 2026);
  o.maxFlightSeconds = 30;  // long enough for the speed ramp and the pickups' unlocks
  int frameFaults = 0, runFaults = 0, ended = 0;
  float best[3] = {0, 0, 0};
  std::string firstFault;
  auto fault = [&](int& counter, const std::string& what) {
    if (counter++ == 0 && firstFault.empty()) firstFault = what;
  };
  o.onFrame = [&](platform::Engine&) {
    GameManager* gm = GameManager::Instance();
    LevelController* level = LevelController::Instance();
    PlayerController* player = PlayerController::Instance();
    if (!gm || !level) return;
    if (level->holderBlocks.size() > static_cast<size_t>(level->holderCapacity + 1))
      fault(frameFaults, "live blocks " + std::to_string(level->holderBlocks.size()));
    const bool flying = gm->currentGameState == GameState::Game && gm->isGameStarted && player && !player->isDead;
    if (flying && gm->playerLives < 1) fault(frameFaults, "no life left in flight");
    if (gm->playerData.currency < 0 || gm->playerData.keys < 0) fault(frameFaults, "negative coins or keys");
  };
  o.onRunEnded = [&](platform::Engine&, const RunRecord& run) {
    ++ended;
    GameConfig* config = GameConfig::Instance();
    ASSERT_TRUE(config);
    SaveFileRead read = ReadSaveFile(config->SaveFilePath());
    if (!read.save) return fault(runFaults, "run " + std::to_string(ended) + ": save does not load: " + read.error);
    const PlayerData& p = read.save->record;
    const float now[3] = {p.highScoreEasy, p.highScore, p.highScoreHard};
    for (int m = 0; m < 3; ++m) {
      if (now[m] < best[m]) fault(runFaults, "run " + std::to_string(ended) + ": a high score fell");
      best[m] = now[m];
    }
    if (now[run.difficulty] + 1e-3f < run.score) fault(runFaults, "run " + std::to_string(ended) + ": best below the run");
    if (p.currency < 0) fault(runFaults, "negative coins saved");
  };
  AutoplayResult r = Session(dir.path(), o);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(ended, runs);
  EXPECT_EQ(frameFaults, 0) << firstFault;
  EXPECT_EQ(runFaults, 0) << firstFault;
  EXPECT_EQ(log.count("pool ran dry"), 0);
  for (float b : best) EXPECT_GT(b, 0.0f) << "every difficulty was flown";
}

}  // namespace
}  // namespace velmora::test
