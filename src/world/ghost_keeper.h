#pragma once
// Keeps the avatar's track of a played run that beats the best of its difficulty, as
// <data>/Replays/best-<difficulty>.ghost, so the ghost can fly the player's own best run.
//
// It samples the avatar's height by the run's flight time (RunHost::IsRunGoing, the ghost's
// clock) and, once the run has ended (the record counts one more game) with the record's best
// for the difficulty above the one read when the run started, writes the track whole or not at
// all. Each run starts in a fresh
// scene, so one keeper sees one run.
//
// A kept track that cannot be read (a link to nothing, not a plain file, damaged) may be a
// good one this session cannot get at: it is left as it is, never replaced, and logged once.
//
// Autoplay sessions and replays keep their tracks themselves (beside the recording of the run);
// they install GhostKeeper::KeptElsewhere and the keeper stays idle there.

#include "platform/core/engine_system.h"
#include "platform/engine.h"
#include "world/ghost_track.h"

namespace velmora {

class GhostKeeper final : public platform::Component {
 public:
  // Present in an engine whose runs write their tracks another way.
  class KeptElsewhere final : public platform::EngineSystem {};

  // The track so far (empty before the run starts or when idle).
  const GhostTrack& track() const { return recorder_.track(); }

  void LateUpdate() override;

 private:
  void keep(int difficulty, float score);

  enum class Stage { Waiting, Flying, Done };
  Stage stage_ = Stage::Waiting;
  int difficulty_ = 1;
  float bestBefore_ = 0;
  int gamesBefore_ = 0;
  GhostTrackRecorder recorder_;
};

}  // namespace velmora
