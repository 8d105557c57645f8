#include "autoplay/run_log.h"

#include <memory>

#include "flow/game_manager.h"
#include "platform/engine.h"
#include "world/ghost_keeper.h"
#include "world/level_controller.h"
#include "world/player_controller.h"

namespace velmora {

RunLog& RunLog::install(platform::Engine& engine) {
  RunLog* log = engine.system<RunLog>();
  if (!log) log = engine.addSystem(std::make_unique<RunLog>());
  // A session keeps the tracks of its best runs beside their recordings, not as played runs.
  if (!engine.system<GhostKeeper::KeptElsewhere>()) engine.addSystem(std::make_unique<GhostKeeper::KeptElsewhere>());
  return *log;
}

const RunLog::BestTrack* RunLog::bestTrack(int difficulty) const {
  if (difficulty < 0 || difficulty >= static_cast<int>(best_.size()) || !best_[difficulty]) return nullptr;
  return &*best_[difficulty];
}

void RunLog::endFrame(platform::Engine& engine) {
  if (GameManager* gm = GameManager::Instance()) observe(engine, *gm);
  if (onFrame) onFrame(engine);
}

void RunLog::observe(platform::Engine& engine, GameManager& gm) {
  const GameState state = gm.currentGameState;
  const bool flying = state == GameState::Game && gm.isGameStarted;
  if (!inRun_ && flying) {
    inRun_ = true;
    current_ = RunRecord{};
    current_.difficulty = gm.playerData.selectedDifficulty;
    lastKeys_ = gm.playerData.keys;
    lastBundles_ = gm.currencyBundles.size();
    lastDead_ = false;
    recorder_.reset();
  }
  if (!inRun_) return;
  if (flying) current_.flightSeconds += engine.time().deltaTime;
  PlayerController* player = PlayerController::Instance();
  // The ghost's clock: flight time while the run is going, as the ghost counts it.
  if (gm.IsRunGoing() && player) recorder_.advance(engine.time().deltaTime, player->transform().position().y);
  const bool dead = player && player->isDead;
  if (dead && !lastDead_) ++current_.crashes;
  lastDead_ = dead;
  // Keys only go down in a run when a continue pays with them, and up when a key bundle is
  // picked; coin bundles wait in the run's list until it ends.
  if (gm.playerData.keys < lastKeys_) {
    ++current_.continues;
    current_.keysSpent += lastKeys_ - gm.playerData.keys;
  } else if (gm.playerData.keys > lastKeys_) {
    ++current_.pickups[static_cast<size_t>(CollectibleTypes::KeysBundle)];
  }
  lastKeys_ = gm.playerData.keys;
  if (gm.currencyBundles.size() > lastBundles_)
    current_.pickups[static_cast<size_t>(CollectibleTypes::CurrencyBundle)] +=
        static_cast<int>(gm.currencyBundles.size() - lastBundles_);
  lastBundles_ = gm.currencyBundles.size();
  if (state == GameState::End) {
    current_.score = gm.currentScore;
    current_.scoreCoins = gm.scoreBasedCurrency;
    current_.bundleCoins = gm.bundleBasedCurrency;
    for (CollectibleTypes type : gm.collectedCollectibles) {
      const auto i = static_cast<size_t>(type);
      if (i < current_.pickups.size()) ++current_.pickups[i];
    }
    current_.endFrame = engine.time().frameCount;
    // The level counts since its set-up for this run; the next scene starts again from none.
    if (const LevelController* level = LevelController::Instance()) current_.placements = level->placementCounts;
    inRun_ = false;
    runs_.push_back(current_);
    const auto mode = static_cast<size_t>(current_.difficulty);
    if (mode < best_.size() && (!best_[mode] || current_.score > runs_[best_[mode]->run].score))
      best_[mode] = BestTrack{runs_.size() - 1, recorder_.track()};
    if (onRunEnded) onRunEnded(engine, runs_.back());
  }
}

}  // namespace velmora
