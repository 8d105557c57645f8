#pragma once
// What an autoplay session did, run by run, read from the game's own state after every frame.
// It sees the game the same way whether the pilot or a replayed script plays it.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/game_types.h"
#include "platform/core/engine_system.h"
#include "world/ghost_track.h"
#include "world/placement_counts.h"

namespace velmora {

class GameManager;

struct RunRecord {
  int difficulty = 1;  // a GameMode
  float score = 0;
  double flightSeconds = 0;
  int continues = 0;
  int keysSpent = 0;
  std::array<int, static_cast<size_t>(CollectibleTypes::NumberOfTypes)> pickups{};
  int scoreCoins = 0;
  int bundleCoins = 0;
  int crashes = 0;
  uint64_t endFrame = 0;  // the frame in which its end screen came
  PlacementCounts placements;  // the blocks of its corridor, as the level counted them
};

class RunLog final : public platform::EngineSystem {
 public:
  static RunLog& install(platform::Engine& engine);

  const std::vector<RunRecord>& runs() const { return runs_; }

  // The avatar's track in the best run of a difficulty so far (the first of equal scores):
  // the index of that run in runs() and its track. Only the best are kept, so memory stays flat.
  struct BestTrack {
    size_t run = 0;
    GhostTrack track;
  };
  const BestTrack* bestTrack(int difficulty) const;
  bool inRun() const { return inRun_; }

  // Called once a run has ended and its record is in runs() (the soak's checks hang here).
  std::function<void(platform::Engine&, const RunRecord&)> onRunEnded;
  // Called after every frame.
  std::function<void(platform::Engine&)> onFrame;

  void endFrame(platform::Engine& engine) override;

 private:
  void observe(platform::Engine& engine, GameManager& gm);

  std::vector<RunRecord> runs_;
  RunRecord current_;
  bool inRun_ = false;
  int lastKeys_ = 0;
  size_t lastBundles_ = 0;
  bool lastDead_ = false;
  GhostTrackRecorder recorder_;
  std::array<std::optional<BestTrack>, 3> best_;
};

}  // namespace velmora
