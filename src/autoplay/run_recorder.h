#pragma once
// Records every run as it is played (in a window, headless or by the pilot) so that the run
// alone can be replayed and its score checked (run_recording.h, run_verify.h).
//
// A run is recorded from the load of the main scene it is played in: at that load the
// recorder takes what the run depends on (the save, preference and game-service files the
// scene reads, the random generator, the fixed-step phase, the time scale, the screen), then
// every frame's time and the session's input lines (SessionRecorder, which it installs), all
// in buffers allocated once at install. When the run's end screen comes, the recording is
// encoded: it becomes lastRun(), is handed to onRunRecorded, and is written to
// <data>/Runs/best-<difficulty>.vmrun when the run beat the best of its difficulty.
// Nothing else is written. A scene that outlasts the buffers or the file's 256 KiB (about half
// an hour of a window's frames, a byte or two each) records nothing for its run, with a log line.
//
// For the online client: the game asks a run's ticket as it leaves the menu
// (GameManager::StartGame), in the frame onRunStarted is called; what onRunRecorded hands over
// is submitted (run_submission.h). The recorder of an engine is engine.system<RunRecorder>().
//
//   RunRecorder& recorder = RunRecorder::install(engine);   // before the first frame
//   ...
//   if (const RunRecorder::FinishedRun* run = recorder.lastRun())
//     client.submit(run->board, run->scoreTenths, run->bytes);   // bytes: std::vector<uint8_t>
//   recorder.onRunRecorded = [&](const RunRecorder::FinishedRun& run) { ... };  // or at once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "autoplay/recording.h"
#include "autoplay/run_recording.h"
#include "data/game_types.h"
#include "platform/core/engine_system.h"

namespace velmora {

class RunRecorder final : public platform::EngineSystem {
 public:
  struct FinishedRun {
    std::vector<uint8_t> bytes;  // the run recording, at most RunRecordingLimits::maxBytes
    GameMode board = GameMode::Normal;  // its difficulty
    int64_t scoreTenths = 0;     // the score as the leaderboards take it (57.2 -> 572)
    float score = 0;
    bool pilot = false;          // the autoplay pilot flew it
    uint64_t endFrame = 0;       // the engine's frame in which the run ended
  };

  struct Settings {
    // Write the recording of a run that beats the best of its difficulty into the data folder.
    bool keepBests = true;
    size_t eventBytes = size_t(192) << 10;  // input lines of one scene
    size_t frameTimeRuns = size_t(128) << 10;  // changes of frame time in one scene (a window's: every frame)
    size_t appChanges = 1024;                  // focus and pause changes in one scene
    // Where the input lines come from (scripted-input lines, whole lines, growing): empty for
    // the session's own input recording (SessionRecorder, installed with this); the pilot's
    // script in a headless autoplay session, which holds the same lines already.
    std::function<std::string_view()> lines;
  };

  static RunRecorder& install(platform::Engine& engine, Settings settings);
  static RunRecorder& install(platform::Engine& engine) { return install(engine, Settings{}); }
  explicit RunRecorder(Settings settings);

  // The last run that ended and could be recorded whole; nullptr before that. Valid until the
  // next run ends (copy the bytes to keep them).
  const FinishedRun* lastRun() const { return last_ ? &*last_ : nullptr; }
  // Called once per recorded run, in the frame its end screen came.
  std::function<void(const FinishedRun&)> onRunRecorded;
  // Called in the frame a run leaves the menu (the moment a run played online asks its server
  // ticket): the recording's runSeconds count from here, and the server compares them with
  // the time since that ticket.
  std::function<void(GameMode board)> onRunStarted;
  // Runs that ended but could not be recorded (a buffer filled, a start file too large).
  int unrecordedRuns() const { return unrecorded_; }

  void sceneUnloaded(platform::Engine& engine) override;
  void endFrame(platform::Engine& engine) override;

 private:
  void takeLines(platform::Engine& engine);
  void noteAppChanges();
  void line(uint64_t frame, std::string_view rest);
  void finish(platform::Engine& engine);
  void keepBest(const FinishedRun& run) const;

  Settings settings_;
  // What the scene being loaded starts from (taken before it is built).
  struct Start {
    RunRecording run;
    uint64_t frame = 0;
    bool startKnown = true;
  };
  std::optional<Start> pending_;
  bool recording_ = false;   // a main scene's frames and input are going into current_
  bool overflowed_ = false;  // a buffer filled: this scene's run cannot be recorded
  bool ended_ = false;       // this scene's run has ended
  bool started_ = false;     // this scene's run has left the menu
  RunRecording current_;
  uint64_t baseFrame_ = 0;    // the engine frame that is frame 1 of current_
  size_t linesTaken_ = 0;     // bytes of the session's input lines read so far
  // The pointer as the session's lines left it, for a press held across a scene load.
  bool held_ = false;
  std::string heldAt_;        // "X Y" of the last down or move
  bool heldThroughLoad_ = false;  // held when the scene loaded; its first frame not yet seen
  bool focused_ = false, paused_ = false;  // the application as last seen
  std::optional<FinishedRun> last_;
  int unrecorded_ = 0;
};

}  // namespace velmora
