#include "world/ghost_keeper.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "data/game_types.h"
#include "platform/core/file_read.h"
#include "platform/core/log.h"
#include "platform/services/atomic_file.h"
#include "world/run_host.h"

namespace velmora {

namespace {

// Far above an hour-long track (about 0.5 MB).
constexpr std::uintmax_t kMaxKeptTrackBytes = std::uintmax_t(4) << 20;

// The kept tracks this session has logged as left alone.
class ToldOfKeptTracks final : public platform::EngineSystem {
 public:
  std::set<std::filesystem::path> files;
};

// The record's best for a difficulty; -1 for a mode that keeps none.
float bestOf(const PlayerData& record, int difficulty) {
  switch (difficulty) {
    case static_cast<int>(GameMode::Easy): return record.highScoreEasy;
    case static_cast<int>(GameMode::Normal): return record.highScore;
    case static_cast<int>(GameMode::Hard): return record.highScoreHard;
    default: return -1;
  }
}

}  // namespace

void GhostKeeper::LateUpdate() {
  if (stage_ == Stage::Done) return;
  const RunHost* host = RunHost::Current();
  if (!host) return;
  const bool going = host->IsRunGoing();
  if (stage_ == Stage::Waiting) {
    if (!going) return;
    difficulty_ = host->Record().selectedDifficulty;
    bestBefore_ = bestOf(host->Record(), difficulty_);
    gamesBefore_ = host->Record().totalGamesPlayed;
    if (bestBefore_ < 0 || GhostTrackFile(difficulty_).empty() || engine().system<KeptElsewhere>()) {
      stage_ = Stage::Done;
      return;
    }
    stage_ = Stage::Flying;
    recorder_.reset();
  }
  const PlayerData& record = host->Record();
  const float best = bestOf(record, difficulty_);
  if (record.totalGamesPlayed == gamesBefore_) {
    // Not ended yet: a best raised meanwhile (the leaderboard's, fetched) is one to beat too.
    if (best > bestBefore_) bestBefore_ = best;
    if (going)
      if (const platform::SceneObject* avatar = host->Avatar())
        recorder_.advance(platform::Time::deltaTime(), avatar->transform().position().y);
    return;
  }
  // The run has ended (it counts as played then); it raised the best only if it beat it.
  stage_ = Stage::Done;
  if (best > bestBefore_) keep(difficulty_, best);
}

void GhostKeeper::keep(int difficulty, float score) {
  const GhostTrack& track = recorder_.track();
  if (track.heights.size() < 2) return;  // too short to follow; the kept one stays
  const std::filesystem::path file = GhostTrackFile(difficulty);
  // A kept track that cannot be read may be a good one this session cannot get at: it stays.
  platform::FileRead kept = platform::ReadRegularFile(file, kMaxKeptTrackBytes);
  std::string problem;
  if (kept.state == platform::FileReadState::Unreadable) problem = "could not be read (" + kept.error + ")";
  else if (kept.state == platform::FileReadState::TooLarge) problem = "is larger than a track may be";
  else if (kept.state == platform::FileReadState::Loaded && !ParseGhostTrack(kept.bytes, &problem))
    problem = "is damaged (" + problem + ")";
  if (!problem.empty()) {
    // Once a session (the engine's life): every later best of the session meets it too.
    auto* told = engine().system<ToldOfKeptTracks>();
    if (!told) told = engine().addSystem(std::make_unique<ToldOfKeptTracks>());
    if (told->files.insert(file).second)
      platform::Log::warning("ghost: the kept track " + file.string() + " " + problem +
                             "; it is kept as it is and not replaced by a new best (remove it to keep new ones)");
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::string error;
  if (!platform::WriteFileAtomically(file, GhostTrackText(track, score), &error))
    platform::Log::warning("ghost: the track of the best run was not kept: " + error);
}

}  // namespace velmora
