/*
 * Turns the frames of a main scene into the bytes of one run recording. sceneUnloaded puts what
 * the coming scene starts from into pending_; the next endFrame moves it into current_ if that
 * scene is the main one, then adds the frame's input, focus changes and time. When the game
 * reaches its end screen, finish encodes current_ or logs why it cannot. The input cursor, the
 * held pointer and the focus state are followed between recordings too, because the next scene's
 * start depends on them. A full buffer does not disturb play; it only marks the run as
 * unrecordable.
 */
#include "autoplay/run_recorder.h"

#include <charconv>
#include <system_error>

#include "autoplay/autoplay_session.h"
#include "autoplay/pilot.h"
#include "flow/game_manager.h"
#include "meta/play_services_game_center_manager.h"
#include "platform/automation/session_recording.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/services/application.h"
#include "platform/services/atomic_file.h"
#include "platform/services/paths.h"
#include "platform/services/preferences.h"

namespace velmora {

// A recorder that the engine already has is returned as it is, and the settings passed here are
// then ignored.
RunRecorder& RunRecorder::install(platform::Engine& engine, Settings settings) {
  // Its lines are what a run's recording holds; it must see each frame's input first.
  if (!settings.lines) platform::SessionRecorder::install(engine);
  RunRecorder* recorder = engine.system<RunRecorder>();
  if (!recorder) recorder = engine.addSystem(std::make_unique<RunRecorder>(settings));
  return *recorder;
}

// The sizes reserved here are the same ones checked before each append, so the buffers do not grow
// during play.
RunRecorder::RunRecorder(Settings settings) : settings_(settings) {
  current_.events.reserve(settings_.eventBytes);
  current_.frameTimes.reserve(settings_.frameTimeRuns);
  current_.appChanges.reserve(settings_.appChanges);
}

void RunRecorder::sceneUnloaded(platform::Engine& engine) {
  // Before the next scene is built: what its Awake and Start will read is as it is now.
  Start s;
  // The unload happens inside this frame, and the new scene's first endFrame may still belong to
  // it, so this number becomes frame 1 of the recording.
  s.frame = engine.time().frameCount;
  s.run.random = platform::Random::saveState();
  s.run.fixedAccumulator = engine.fixedAccumulator();
  s.run.timeScale = engine.time().timeScale;
  // The clamp makes the size fit 16 bits and keeps it in the 1 to 16384 range that
  // DecodeRunRecording accepts; a minimised window of width 0 is stored as 1.
  s.run.screenWidth = static_cast<uint16_t>(std::clamp(platform::Screen::width(), 1, 16384));
  s.run.screenHeight = static_cast<uint16_t>(std::clamp(platform::Screen::height(), 1, 16384));
  s.run.orientation = static_cast<uint8_t>(platform::Screen::shownOrientation());
  SessionFacts files = ReadStartFacts();
  s.startKnown = files.startKnown;
  s.run.startSave = std::move(files.startSave);
  s.run.startPrefs = std::move(files.startPrefs);
  // The next scene reads the preferences as they are now, saved or not (a "play again" asks
  // for a run straight away in a write that lands at the end of this frame).
  if (platform::Preferences::dirty()) {
    s.run.startPrefs = platform::Preferences::text();
    if (!s.run.startPrefs) s.startKnown = false;
  }
  s.run.startServices = std::move(files.startServices);
  pending_ = std::move(s);
}

// Appends a whole line or nothing: n counts the digits, the space, the text and the newline, so
// frame 12 with "up" needs 2 + 1 + 2 + 1 = 6 bytes. A line that does not fit sets overflowed_,
// since a replay with a gap in its input would play differently.
void RunRecorder::line(uint64_t frame, std::string_view rest) {
  char number[24];
  const auto end = std::to_chars(number, number + sizeof number, frame).ptr;
  const size_t n = static_cast<size_t>(end - number) + 1 + rest.size() + 1;
  if (current_.events.size() + n > settings_.eventBytes) {
    overflowed_ = true;
    return;
  }
  current_.events.append(number, end).append(1, ' ').append(rest).append(1, '\n');
}

// Reads the lines that have come since the last call, with linesTaken_ as the cursor. The cursor
// moves on even when nothing is being recorded, which keeps held_ and heldAt_ right for the next
// load. A last line without its newline waits for a later call.
void RunRecorder::takeLines(platform::Engine& engine) {
  std::string_view all;
  if (settings_.lines) all = settings_.lines();
  else if (const platform::SessionRecorder* session = engine.system<platform::SessionRecorder>()) all = session->events();
  const uint64_t now = engine.time().frameCount;
  while (linesTaken_ < all.size()) {
    const size_t end = all.find('\n', linesTaken_);
    if (end == std::string_view::npos) break;
    const std::string_view text = all.substr(linesTaken_, end - linesTaken_);
    uint64_t frame = 0;
    const auto [afterNumber, ec] = std::from_chars(text.data(), text.data() + text.size(), frame);
    // A line without a leading number, or with nothing after it, is passed over.
    if (ec != std::errc() || afterNumber == text.data() + text.size()) {
      linesTaken_ = end + 1;
      continue;
    }
    // A line for a later frame (the pilot writes the next frame's input ahead) waits: that
    // frame may be the first of the next scene.
    if (frame > now) break;
    linesTaken_ = end + 1;
    const std::string_view rest = text.substr(static_cast<size_t>(afterNumber - text.data()) + 1);
    // Copied before this line can change heldAt_: with a press held at "10 20" and "move 30 40" as
    // the first line, the recording must start with "down 10 20" and then move.
    const std::string pressAt = heldThroughLoad_ ? heldAt_ : std::string();
    if (rest.starts_with("down ")) held_ = true, heldAt_ = rest.substr(5);
    else if (rest.starts_with("move ")) heldAt_ = rest.substr(5);
    else if (rest == "up") held_ = false;
    if (!recording_ || frame < baseFrame_) continue;
    if (heldThroughLoad_) {
      heldThroughLoad_ = false;
      if (frame == baseFrame_ && rest == "up") continue;  // released as the scene came: no press in it
      line(1, "down " + pressAt);
    }
    // Frames are renumbered from the scene's start: with baseFrame_ 500, a line of frame 503 is
    // stored under frame 4.
    line(frame - baseFrame_ + 1, rest);
  }
  // No line of the first frame settled the held press, so it is still down. It has to be written
  // now, before lines of later frames are appended behind it.
  if (heldThroughLoad_ && recording_ && now >= baseFrame_) {
    heldThroughLoad_ = false;
    line(1, "down " + heldAt_);
  }
}

void RunRecorder::noteAppChanges() {
  // The backend reports them before the frame's events are delivered; the replay reports them
  // at the start of the same frame, in this order.
  const bool focused = platform::Application::isFocused(), paused = platform::Application::isPaused();
  // current_.frames has not yet counted the present frame when this runs, hence the + 1. Moving
  // the call below that increment in endFrame would shift each change one frame late.
  auto note = [&](AppChange change) {
    if (!recording_) return;
    if (current_.appChanges.size() == settings_.appChanges) {
      overflowed_ = true;
      return;
    }
    current_.appChanges.push_back({static_cast<uint32_t>(current_.frames + 1), change});
  };
  if (focused != focused_) note(focused ? AppChange::FocusGained : AppChange::FocusLost);
  if (paused != paused_) note(paused ? AppChange::Paused : AppChange::Resumed);
  // Updated even while nothing is recorded, because endFrame copies both into the next recording
  // as its starting state.
  focused_ = focused;
  paused_ = paused;
}

// The order matters: the new start is adopted first, then input and focus changes are taken, and
// the frame is counted last. A focus change in the scene's first frame is thus stored as a change
// in frame 1, not as part of the starting state.
void RunRecorder::endFrame(platform::Engine& engine) {
  if (pending_) {
    Start s = std::move(*pending_);
    pending_.reset();
    recording_ = engine.scenes().activeSceneName() == "Main";
    if (recording_) {
      // The buffers keep their room; the rest is this scene's start.
      std::string events = std::move(current_.events);
      std::vector<FrameTimeRun> times = std::move(current_.frameTimes);
      std::vector<AppChangeAt> changes = std::move(current_.appChanges);
      events.clear();
      times.clear();
      current_ = std::move(s.run);
      current_.events = std::move(events);
      current_.frameTimes = std::move(times);
      current_.appChanges = std::move(changes);
      current_.appChanges.clear();
      current_.startFocused = focused_;
      current_.startPaused = paused_;
      baseFrame_ = s.frame;
      // A start file that could not be read is treated like a full buffer: the scene is still
      // followed, but finish refuses its run.
      overflowed_ = !s.startKnown;
      ended_ = false;
      started_ = false;
      // The first main scene takes --portrait or --landscape over the record's setting.
      if (const GameManager* gm = GameManager::Instance()) current_.launchOrientation = std::clamp(gm->launchOrientation, -1, 1);
      // A press held through the load is still down in the scene's first frame, unless it
      // ends in that frame (the press on "Play again" that reloaded it): takeLines decides.
      heldThroughLoad_ = held_;
    }
  }
  takeLines(engine);
  noteAppChanges();
  if (!recording_) return;

  const platform::TimeState& t = engine.time();
  current_.frames += 1;
  current_.recordedSeconds += t.realDeltaSeconds;
  // Equal neighbouring times share one entry, so three frames of the same length become one entry
  // with count 3. The sign is compared as well because 0.0 == -0.0, and merging them would change
  // the bits that are replayed.
  if (!current_.frameTimes.empty() && current_.frameTimes.back().seconds == t.unscaledDeltaTime &&
      std::signbit(current_.frameTimes.back().seconds) == std::signbit(t.unscaledDeltaTime))
    current_.frameTimes.back().count += 1;
  else if (current_.frameTimes.size() < settings_.frameTimeRuns)
    current_.frameTimes.push_back({1, t.unscaledDeltaTime});
  else
    overflowed_ = true;

  const GameManager* gm = GameManager::Instance();
  // The frame in which the run leaves the menu sets runStartFrame but adds nothing to runSeconds:
  // with a start in frame 120, counting begins with frame 121. DecodeRunRecording checks the sum
  // by the same rule.
  if (started_) {
    current_.runSeconds += t.realDeltaSeconds;
  } else if (gm && gm->currentGameState == GameState::Game) {
    started_ = true;
    current_.runStartFrame = current_.frames;
    if (onRunStarted) onRunStarted(static_cast<GameMode>(std::clamp(gm->playerData.selectedDifficulty, 0, 2)));
  }
  if (!ended_ && gm && gm->currentGameState == GameState::End) finish(engine);
}

// Needs a live GameManager, which endFrame has checked. The first reason found is the one logged;
// a refused run leaves last_ on the earlier run and calls no callback.
void RunRecorder::finish(platform::Engine& engine) {
  ended_ = true;
  recording_ = false;
  const GameManager& gm = *GameManager::Instance();
  const platform::SessionRecorder* session = engine.system<platform::SessionRecorder>();
  const RunRecordingLimits limits;
  // Checked before encoding, because the decoder refuses a start file above this same limit.
  auto tooLarge = [&](const std::optional<std::string>& file) { return file && file->size() > limits.maxStartFileBytes; };
  std::string why;
  if (!started_) why = "it ended without leaving the menu";
  else if (overflowed_) why = "its scene outlasted the recording's buffers, or a start file could not be read";
  else if (session && session->full()) why = "the session's input recording is full";
  else if (tooLarge(current_.startSave) || tooLarge(current_.startPrefs) || tooLarge(current_.startServices))
    why = "a file it started from is larger than a run recording may carry";
  else if (gm.playerData.selectedDifficulty < 0 || gm.playerData.selectedDifficulty > 2)
    why = "its difficulty is none of the three";
  const std::optional<int64_t> tenths = PlayServicesGameCenterManager::ToLeaderboardValue(gm.currentScore);
  if (why.empty() && !tenths) why = "its score is no leaderboard value";

  std::vector<uint8_t> bytes;
  if (why.empty()) {
    current_.version = VELMORA_VERSION;
    current_.content = ContentHash();
    current_.difficulty = gm.playerData.selectedDifficulty;
    current_.pilot = engine.system<Pilot>() != nullptr;
    current_.claimedScore = gm.currentScore;
    current_.claimedTenths = *tenths;
    current_.powerupsPicked = static_cast<uint32_t>(gm.collectedCollectibles.size());
    bytes = EncodeRunRecording(current_);
    if (bytes.size() > limits.maxBytes) why = "its recording would be larger than " + std::to_string(limits.maxBytes) + " bytes";
  }
  if (!why.empty()) {
    ++unrecorded_;
    platform::Log::warning("run recording: the run that ended in frame " + std::to_string(engine.time().frameCount) +
                           " is not recorded: " + why);
    return;
  }
  FinishedRun run;
  run.bytes = std::move(bytes);
  run.board = static_cast<GameMode>(current_.difficulty);
  run.scoreTenths = current_.claimedTenths;
  run.score = current_.claimedScore;
  run.pilot = current_.pilot;
  run.endFrame = engine.time().frameCount;
  // Stored before the callback, so that onRunRecorded gets a reference to the run lastRun()
  // returns, and after keepBest has tried to write it.
  last_ = std::move(run);
  if (settings_.keepBests && gm.isNewHighScore) keepBest(*last_);
  if (onRunRecorded) onRunRecorded(*last_);
}

// A failure costs only the file: it is logged, and the run stays available in last_. An error from
// creating the folder is not looked at here; the write that follows reports its own.
void RunRecorder::keepBest(const FinishedRun& run) const {
  const std::filesystem::path dir = platform::Paths::persistentDataPath() / "Runs";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::filesystem::path file = dir / (std::string("best-") + DifficultyName(static_cast<int>(run.board)) + ".vmrun");
  std::string error;
  const std::string_view bytes(reinterpret_cast<const char*>(run.bytes.data()), run.bytes.size());
  if (!platform::WriteFileAtomically(file, bytes, &error)) platform::Log::warning("run recording: " + error);
}

}  // namespace velmora
