/*
 * Replays a recorded run from its file in a headless engine and judges whether the claimed score
 * is what the game produces. VerifyRun decodes the file, turns away one from another version or
 * other content, rebuilds the start state, then steps the engine through the recorded frame times
 * while the input script and AppChangePlayer feed it the recorded events. What it learns gathers
 * in one RunVerifyResult, which RunReportJson and PrintRunVerdict turn into a report and a printed
 * verdict. The decoded and replayed flags tell the report which fields hold real values.
 */
#include "autoplay/run_verify.h"

#include <bit>
#include <memory>
#include <ostream>

#include "autoplay/autoplay_session.h"
#include "autoplay/recording.h"
#include "data/score_text.h"
#include "flow/game_manager.h"
#include "meta/play_services_game_center_manager.h"
#include "platform/automation/input_script.h"
#include "platform/core/engine_system.h"
#include "platform/core/file_read.h"
#include "platform/core/screen.h"
#include "platform/engine.h"
#include "platform/services/application.h"
#include "platform/services/paths.h"
#include "platform/services/preferences.h"
#include "scenes/game_scenes.h"

namespace velmora {

namespace {

// Fills in the caller's result and hands it back, so a return through here also carries what was
// gathered before the failure, such as the decoded recording.
RunVerifyResult& cannot(RunVerifyResult& r, std::string why) {
  r.code = kCannotVerify;
  r.reason = std::move(why);
  return r;
}

RunVerifyResult& differs(RunVerifyResult& r, std::string why) {
  r.code = kScoreDiffers;
  r.reason = std::move(why);
  return r;
}

std::string scoreText(float score, int64_t tenths) {
  return FormatScoreText(score) + " (" + std::to_string(tenths) + " tenths)";
}

// Reports the recorded focus and pause changes at the start of their frames, as the
// backend did, so the frame's events deliver them.
class AppChangePlayer final : public platform::EngineSystem {
 public:
  explicit AppChangePlayer(std::vector<AppChangeAt> changes) : changes_(std::move(changes)) {}
  void beginFrame(platform::Engine& engine) override {
    // next_ only moves forward, so the changes must be in frame order. With changes at frames 5, 5
    // and 9, frame 5 reports two in their recorded order and the third waits until frameCount
    // reaches 9.
    for (; next_ < changes_.size() && changes_[next_].frame <= engine.time().frameCount; ++next_) {
      switch (changes_[next_].change) {
        case AppChange::FocusLost: platform::Application::notifyFocus(false); break;
        case AppChange::FocusGained: platform::Application::notifyFocus(true); break;
        case AppChange::Paused: platform::Application::notifyPause(true); break;
        case AppChange::Resumed: platform::Application::notifyPause(false); break;
      }
    }
  }

 private:
  std::vector<AppChangeAt> changes_;
  size_t next_ = 0;
};

}  // namespace

// Points process-wide state (data root, preferences, screen, application) at the recording's and
// leaves it so on return. Trouble before or during the replay gives kCannotVerify; a replay that
// ran but disagrees gives kScoreDiffers.
RunVerifyResult VerifyRun(const RunVerifyOptions& o) {
  RunVerifyResult r;
  // The size is checked before anything is read.
  platform::FileRead read = platform::ReadRegularFile(o.file, o.limits.maxBytes);
  if (read.state == platform::FileReadState::TooLarge)
    return cannot(r, "the file holds " + std::to_string(read.size) + " bytes, more than the " +
                         std::to_string(o.limits.maxBytes) + " a run recording may hold");
  if (read.state != platform::FileReadState::Loaded) return cannot(r, "the file cannot be read (missing or unreadable)");
  std::string error;
  const auto* data = reinterpret_cast<const uint8_t*>(read.bytes.data());
  if (!DecodeRunRecording({data, read.bytes.size()}, r.recording, error, o.limits)) return cannot(r, error);
  read.bytes = std::string();
  r.decoded = true;
  RunRecording& rec = r.recording;
  // Another build or other content could reach a different score from an honest recording, so a
  // mismatch here is "cannot verify", not "differs".
  if (rec.version != VELMORA_VERSION)
    return cannot(r, "it was recorded with velmora " + rec.version + "; this is velmora " + VELMORA_VERSION);
  if (rec.content != ContentHash())
    return cannot(r, "it was played on other game content (" + rec.content + "; this game's content is " +
                         ContentHash() + ")");
  // Parsed before the data root is touched, so a bad script ends the check with nothing laid out
  // in the work directory.
  std::optional<platform::InputScript> script = platform::InputScript::parse(rec.events, &error);
  if (!script) return cannot(r, "the events: " + error);
  rec.events = std::string();

  // The files its scene read, in a scratch data root.
  platform::Paths::setDataRoot(o.workDir);
  Recording start;
  start.startSave = std::move(rec.startSave);
  start.startPrefs = std::move(rec.startPrefs);
  start.startServices = std::move(rec.startServices);
  // A moved-from optional still holds a value; the reset makes these three truly absent in the
  // result.
  rec.startSave.reset(), rec.startPrefs.reset(), rec.startServices.reset();
  if (!LayOutStartData(start, error)) return cannot(r, "its start data cannot be laid out: " + error);

  // A fresh application on that root, the main scene straight away, as the run's scene began.
  platform::Preferences::reload();
  platform::Screen::reset();
  platform::Screen::setOrientation(static_cast<platform::ScreenOrientation>(rec.orientation));
  platform::Screen::setResolution(rec.screenWidth, rec.screenHeight);
  platform::Application::reset();
  // The application as it was at the load, told before any engine runs, so no component hears it.
  if (platform::Engine::current() == nullptr) {
    // With an engine already current both calls are skipped, and the application stays as reset()
    // left it.
    platform::Application::notifyFocus(rec.startFocused);
    platform::Application::notifyPause(rec.startPaused);
  }
  auto engine = std::make_unique<platform::Engine>(std::make_unique<platform::HeadlessBackend>(1.0 / 60.0, false));
  platform::Preferences::attach(*engine);
  RegisterGameComponents();
  GameSceneOptions scenes;
  scenes.checkForUpdates = false;  // the network never decides what the replay shows
  scenes.orientation = rec.launchOrientation;
  RegisterGameScenes(*engine, scenes);
  engine->scenes().loadScene("Main");
  platform::InputScriptPlayer::install(*engine, std::move(*script));
  engine->addSystem(std::make_unique<AppChangePlayer>(rec.appChanges));
  engine->time().timeScale = rec.timeScale;
  engine->setFixedAccumulator(rec.fixedAccumulator);
  // Restored last before the first step, so random numbers drawn during the setup above cannot
  // shift the run's sequence.
  platform::Random::restoreState(rec.random);

  bool ended = false;
  // Frames count from 1, as framesPlayed goes up before these are set, so 0 means "not seen".
  uint64_t endedAt = 0, startedAt = 0;
  int difficulty = -1;
  for (const FrameTimeRun& run : rec.frameTimes) {
    // Unrolls the run lengths: a count of 3 at 0.016 s, then a count of 1 at 0.033 s, makes four
    // steps. The end screen stops both loops, leaving later frames unplayed.
    for (uint32_t i = 0; i < run.count && !ended; ++i) {
      // Asked before each frame. An interrupted replay proves nothing about the score, hence
      // "cannot verify".
      if (o.stopRequested && o.stopRequested()) {
        engine.reset();
        return cannot(r, "stopped by a signal before its end");
      }
      engine->step(static_cast<double>(run.seconds));
      ++r.framesPlayed;
      const GameManager* gm = GameManager::Instance();
      if (!startedAt && gm && gm->currentGameState == GameState::Game) startedAt = r.framesPlayed;
      if (gm && gm->currentGameState == GameState::End) {
        ended = true;
        endedAt = r.framesPlayed;
        // Copied out here because the engine is destroyed before the comparisons below.
        r.score = gm->currentScore;
        // A score with no leaderboard value counts as 0 tenths.
        r.scoreTenths = PlayServicesGameCenterManager::ToLeaderboardValue(gm->currentScore).value_or(0);
        r.powerupsPicked = static_cast<uint32_t>(gm->collectedCollectibles.size());
        difficulty = gm->playerData.selectedDifficulty;
      }
    }
    if (ended) break;
  }
  r.simulatedSeconds = engine->time().unscaledTime;
  engine.reset();
  platform::Preferences::save();
  // Set before the comparisons, so a run that ended but does not match still reports its replayed
  // score.
  r.replayed = ended;

  if (!ended) return differs(r, "the replayed run does not end within the recording's " + std::to_string(rec.frames) + " frames");
  // The frame counts add up to rec.frames, so a mismatch here is an early end: 5000 recorded
  // frames and an end screen after step 4990, say. The first check to fail gives the reason.
  if (endedAt != rec.frames)
    return differs(r, "the replayed run ends in frame " + std::to_string(endedAt) + ", the recorded one in frame " +
                          std::to_string(rec.frames));
  if (startedAt != rec.runStartFrame)
    return differs(r, "the replayed run leaves the menu in frame " + std::to_string(startedAt) + ", the recorded one in frame " +
                          std::to_string(rec.runStartFrame));
  if (difficulty != rec.difficulty)
    return differs(r, std::string("the replayed run is on ") + DifficultyName(difficulty) + ", the recording claims " +
                          DifficultyName(rec.difficulty));
  // The float is compared bit by bit, so two scores that come to the same tenths still differ if
  // their last bit does.
  if (r.scoreTenths != rec.claimedTenths ||
      std::bit_cast<uint32_t>(r.score) != std::bit_cast<uint32_t>(rec.claimedScore))
    return differs(r, "the replay scores " + scoreText(r.score, r.scoreTenths) + "; the recording claims " +
                          scoreText(rec.claimedScore, rec.claimedTenths));
  r.code = kVerified;
  r.reason.clear();
  return r;
}

// Writes the same keys in the same order whatever the outcome. Fields from the recording need
// r.decoded, since a failed decode leaves it unspecified; score, powerups and simulated seconds
// come from the replay and need r.replayed. Otherwise neutral values stand in.
nlohmann::ordered_json RunReportJson(const RunVerifyResult& r) {
  const RunRecording& rec = r.recording;
  nlohmann::ordered_json j;
  j["result"] = r.code == kVerified ? "verified" : r.code == kScoreDiffers ? "differs" : "cannot-verify";
  j["reason"] = r.reason;
  j["scoreTenths"] = r.replayed ? r.scoreTenths : 0;
  j["claimedTenths"] = r.decoded ? rec.claimedTenths : 0;
  j["difficulty"] = DifficultyName(r.decoded ? rec.difficulty : 1);
  j["pilot"] = r.decoded && rec.pilot;
  j["recordedSeconds"] = r.decoded ? rec.recordedSeconds : 0.0;
  j["runSeconds"] = r.decoded ? rec.runSeconds : 0.0;
  j["frames"] = r.decoded ? rec.frames : 0;
  j["version"] = r.decoded ? rec.version : std::string();
  // The hash's digits, without the name of its kind.
  const size_t colon = rec.content.find(':');
  // "kind:12ab" gives "12ab"; text without a colon is kept whole.
  j["contentHash"] = r.decoded ? rec.content.substr(colon == std::string::npos ? 0 : colon + 1) : std::string();
  j["powerupsPicked"] = r.replayed ? r.powerupsPicked : 0;
  j["simulatedSeconds"] = r.replayed ? r.simulatedSeconds : 0.0;
  return j;
}

void PrintRunVerdict(const std::string& name, const RunVerifyResult& r, std::ostream& out, std::ostream& err) {
  // Printed for a mismatch too, as long as the replay reached its end screen; the reason then goes
  // to err.
  if (r.replayed)
    out << name << ": " << DifficultyName(r.recording.difficulty) << " run replayed: score "
        << scoreText(r.score, r.scoreTenths) << "\n";
  switch (r.code) {
    case kVerified: out << "verified: the score matches the recording\n"; break;
    case kScoreDiffers: err << "velmora: --verify-run " << name << ": does not match: " << r.reason << "\n"; break;
    default: err << "velmora: --verify-run " << name << ": cannot verify: " << r.reason << "\n"; break;
  }
}

}  // namespace velmora
