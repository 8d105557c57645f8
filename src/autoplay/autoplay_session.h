#pragma once
// A headless autoplay session through the real scenes: the pilot plays (or a recording is
// replayed), every run is logged, and the report is built.
//
//   AutoplayOptions o;  o.runs = 6;  o.seed = 7;
//   AutoplayResult r = RunAutoplay(o);        // r.report is the JSON written to --report
//
// Everything in the report but wallSeconds and frameMs follows from the seed and the options
// (on the same starting data). A recording holds the seed and every input event, so a replay
// of it without the pilot reproduces the session, report included.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "autoplay/recording.h"
#include "autoplay/run_recorder.h"
#include "data/game_types.h"

namespace platform {
class Engine;
}

namespace velmora {

struct RunRecord;
struct SessionFacts;

struct AutoplayOptions {
  int runs = 1;
  uint64_t seed = 0;
  std::optional<GameMode> difficulty;  // none: the three in turn
  int errandEvery = 3;                  // runs between visits to the shop and challenges
  double maxFlightSeconds = 0;          // the pilot stops steering after this long in a run (0: never)
  // The version check's address; empty: no check at all, so that a session or a replay never
  // reaches the network unless asked to.
  std::string versionURL;
  std::filesystem::path replayFile;     // play this recording instead of the pilot
  // With replayFile: first write the recording's start files into the data root (a scratch
  // folder), so the replay starts from the data its session started on.
  bool layOutStart = false;
  // Stop after this many frames (0: no bound); the report then says "stoppedBy": "frames".
  uint64_t frameLimit = 0;
  // Asked between frames; true stops the session ("stoppedBy": "signal").
  std::function<bool()> stopRequested;
  RecordingLimits limits;               // what the replay of a recording may cost
  // A run that has not ended after this many simulated seconds stops the session (a stuck
  // pilot or a panel it cannot answer must not spin for ever).
  double stuckSeconds = 4 * 3600;
  // Hooks for checks (the soak test): after every frame, after every run.
  std::function<void(platform::Engine&)> onFrame;
  std::function<void(platform::Engine&, const RunRecord&)> onRunEnded;
  // The real seconds of each frame (given the frame about to run, from 1); empty: 1/60 s each.
  // Tests stand in a window's uneven frames with it.
  std::function<double(uint64_t frame)> frameSeconds;
  // Each run the pilot flew, as its run recording (run_recorder.h).
  std::function<void(const RunRecorder::FinishedRun&)> onRunRecorded;
  std::function<void(GameMode)> onRunStarted;  // as RunRecorder::onRunStarted
  // The pilot's runs go to the online game service when one is on (run_submission.h); after
  // the last, the session waits up to this long (real seconds) for them to be delivered
  // (0: not at all; what is left waits in the outbox for the next start).
  double deliverSeconds = 0;
};

struct AutoplayResult {
  bool ok = false;
  // The recording was refused (unreadable, malformed or over a limit) rather than played out;
  // error then says why, without the file's name.
  bool refused = false;
  std::string error;
  nlohmann::ordered_json report;
  std::string recording;  // the session's recording (seed, events, frames)
  // Empty when the session ran its runs (or its recording) through; otherwise what cut it
  // short: "frames", "signal", "quit" or "stuck".
  std::string stoppedBy;
};

AutoplayResult RunAutoplay(const AutoplayOptions& options);

// The recording's text for a session: its header (with the game's version and content hash),
// the events, its length in frames.
std::string RecordingText(uint64_t seed, const std::string& events, uint64_t frames);
// The same with what makes it verifiable: its start data and its runs' scores (recording.h).
std::string RecordingText(uint64_t seed, const std::string& events, uint64_t frames, const SessionFacts& facts);

// The files a session starts from, as its recording carries them: read them before the
// preference store and the save are opened (a damaged file is moved aside then).
SessionFacts ReadStartFacts();

// Parses a difficulty name ("easy", "normal", "hard"); nullopt otherwise.
std::optional<GameMode> ParseDifficulty(const std::string& name);
const char* DifficultyName(int mode);

}  // namespace velmora
