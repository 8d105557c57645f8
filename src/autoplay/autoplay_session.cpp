#include "autoplay/autoplay_session.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "autoplay/pilot.h"
#include "autoplay/recording.h"
#include "autoplay/replay_verify.h"
#include "autoplay/run_log.h"
#include "autoplay/run_recorder.h"
#include "autoplay/run_submission.h"
#include "data/game_config.h"
#include "data/save_tool.h"
#include "flow/game_manager.h"
#include "data/score_text.h"
#include "platform/core/duration_histogram.h"
#include "platform/core/file_read.h"
#include "platform/core/log.h"
#include "platform/engine.h"
#include "platform/automation/input_script.h"
#include "platform/services/application.h"
#include "platform/services/atomic_file.h"
#include "platform/services/paths.h"
#include "platform/services/preferences.h"
#include "platform/core/screen.h"
#include "platform/services/service_file.h"
#include "scenes/game_scenes.h"
#include "world/ghost_track.h"
#include "world/player_controller.h"

namespace velmora {

namespace {

// A save file or preference file above this is not carried into a recording.
constexpr uintmax_t kMaxStartBytes = uintmax_t(4) << 20;

constexpr const char* kPickupNames[] = {"Score2x", "CurrencyBundle", "KeysBundle", "ExtraLife", "Shield"};

// A float's shortest text as a JSON number (57.26, not 57.2599983215332).
double shortest(double value) {
  std::string text = FormatScoreText(static_cast<float>(value));
  try {
    return std::stod(text);
  } catch (...) {
    return 0;
  }
}

nlohmann::ordered_json runJson(const RunRecord& run) {
  nlohmann::ordered_json j;
  j["difficulty"] = DifficultyName(run.difficulty);
  j["score"] = shortest(run.score);
  j["flightSeconds"] = std::round(run.flightSeconds * 1000) / 1000;
  j["continues"] = run.continues;
  j["keysSpent"] = run.keysSpent;
  nlohmann::ordered_json pickups = nlohmann::ordered_json::object();
  for (size_t i = 0; i < run.pickups.size(); ++i) pickups[kPickupNames[i]] = run.pickups[i];
  j["pickups"] = pickups;
  j["scoreCoins"] = run.scoreCoins;
  j["bundleCoins"] = run.bundleCoins;
  j["crashes"] = run.crashes;
  return j;
}

// The blocks of the corridors flown, per difficulty: what the placement rule drew and placed,
// and the draws refused because no avatar could pass them.
nlohmann::ordered_json placementsJson(const std::vector<RunRecord>& runs) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (int mode = 0; mode < 3; ++mode) {
    PlacementCounts sum;
    bool flown = false;
    for (const RunRecord& run : runs)
      if (run.difficulty == mode) sum += run.placements, flown = true;
    if (!flown) continue;
    nlohmann::ordered_json drawn = nlohmann::ordered_json::object(), placed = nlohmann::ordered_json::object();
    for (size_t i = 0; i < sum.drawn.size(); ++i) {
      drawn[PlacementCounts::kKindNames[i]] = sum.drawn[i];
      placed[PlacementCounts::kKindNames[i]] = sum.placed[i];
    }
    out[DifficultyName(mode)] = {{"drawn", drawn},
                                 {"placed", placed},
                                 {"outsideRule", sum.outsideRule},
                                 {"redrawn", sum.redrawn},
                                 {"repaired", sum.repaired}};
  }
  return out;
}

// The record in the save file, as `velmora save show` prints it; null when it does not load.
nlohmann::ordered_json recordJson(const std::filesystem::path& file) {
  std::ostringstream out, err;
  if (RunSaveTool({"show", file.string()}, out, err) != 0) return nullptr;
  try {
    return nlohmann::ordered_json::parse(out.str());
  } catch (const nlohmann::json::exception&) {
    return nullptr;
  }
}

// The events of a script up to and including a frame.
std::string eventsUpTo(const std::string& events, uint64_t frame) {
  std::string out;
  std::istringstream lines(events);
  for (std::string line; std::getline(lines, line);) {
    if (std::stoull(line) > frame) break;
    out += line + "\n";
  }
  return out;
}

// The score a kept best-run recording says it has; nothing (with why) when the file is there
// but gives none: such a file is left as it is, since it may be a good run this build cannot get at.
struct KeptRun {
  bool present = false;
  std::optional<float> score;
  std::string problem;
};

KeptRun keptRun(const std::filesystem::path& file) {
  KeptRun kept;
  platform::FileRead read = platform::ReadRegularFile(file, RecordingLimits{}.maxBytes);
  if (read.state == platform::FileReadState::Absent) return kept;
  kept.present = true;
  if (read.state != platform::FileReadState::Loaded) {
    kept.problem = "could not be read (" + read.error + ")";
    return kept;
  }
  std::string_view text = read.bytes;
  constexpr std::string_view kScore = "# score ";
  for (size_t pos = 0; pos < text.size();) {
    size_t end = std::min(text.find('\n', pos), text.size());
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.starts_with('#')) break;  // the header is over
    if (!line.starts_with(kScore)) continue;
    std::optional<float> score = ParseScoreText(line.substr(kScore.size()));
    if (score && std::isfinite(*score)) kept.score = score;
    else kept.problem = "has a damaged score line";
    return kept;
  }
  kept.problem = read.bytes.empty() ? "is empty" : "has no score line";
  return kept;
}

// Keeps the best run of each difficulty as a recording in the data directory, replacing a
// kept one only when this run scored more, with the avatar's track beside it for the ghost.
void keepBestRuns(const RunLog& log, uint64_t seed, const std::string& events, const SessionFacts& start) {
  const std::vector<RunRecord>& runs = log.runs();
  std::map<int, size_t> best;
  for (size_t i = 0; i < runs.size(); ++i) {
    auto [it, fresh] = best.try_emplace(runs[i].difficulty, i);
    if (!fresh && runs[i].score > runs[it->second].score) it->second = i;
  }
  const std::filesystem::path dir = platform::Paths::persistentDataPath() / "Replays";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (const auto& [mode, index] : best) {
    const RunRecord& run = runs[index];
    const std::filesystem::path file = dir / (std::string("best-") + DifficultyName(mode) + ".txt");
    const KeptRun kept = keptRun(file);
    if (kept.present && !kept.score) {
      platform::Log::warning("autoplay: the kept best run " + file.string() + " " + kept.problem +
                             "; it is kept as it is, and the best " + DifficultyName(mode) +
                             " run of this session is not (remove the file to keep new ones)");
      continue;
    }
    if (kept.score && *kept.score >= run.score) continue;
    // The file replays the session up to this run's end: every run until then is in it.
    SessionFacts facts = start;
    for (size_t i = 0; i <= index; ++i) facts.scores.push_back(runs[i].score);
    std::string text = "# velmora recording: the best " + std::string(DifficultyName(mode)) +
                       " run, from the data the session started on\n# score " + FormatScoreText(run.score) + "\n" +
                       RecordingText(seed, eventsUpTo(events, run.endFrame), run.endFrame, facts);
    std::string error;
    if (!platform::WriteFileAtomically(file, text, &error)) {
      platform::Log::warning("autoplay: " + error);
      continue;  // the kept pair stays as it was
    }
    const RunLog::BestTrack* track = log.bestTrack(mode);
    const std::filesystem::path ghost = GhostTrackFile(mode);
    // A track that cannot be written leaves none behind: the old one belongs to another run.
    if (!track || track->run != index || ghost.empty() ||
        !platform::WriteFileAtomically(ghost, GhostTrackText(track->track, run.score), &error)) {
      if (!error.empty()) platform::Log::warning("autoplay: " + error);
      std::filesystem::remove(ghost, ec);
    }
  }
}

// Where the game stands, for the message of a stuck session.
std::string stateText() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return ", no game";
  PlayerController* avatar = PlayerController::Instance();
  return ", game state " + std::to_string(static_cast<int>(gm->currentGameState)) +
         (gm->isGameStarted ? ", run going" : "") + (avatar && avatar->isDead ? ", avatar crashed" : "");
}

}  // namespace

std::optional<GameMode> ParseDifficulty(const std::string& name) {
  if (name == "easy") return GameMode::Easy;
  if (name == "normal") return GameMode::Normal;
  if (name == "hard") return GameMode::Hard;
  return std::nullopt;
}

const char* DifficultyName(int mode) {
  switch (mode) {
    case 0: return "easy";
    case 1: return "normal";
    case 2: return "hard";
    default: return "unknown";
  }
}

std::string RecordingText(uint64_t seed, const std::string& events, uint64_t frames) {
  return "# velmora recording\n# version " + std::string(VELMORA_VERSION) + "\n# content " + ContentHash() +
         "\n# seed " + std::to_string(seed) + "\n# frames " + std::to_string(frames) + "\n" + events;
}

std::string RecordingText(uint64_t seed, const std::string& events, uint64_t frames, const SessionFacts& facts) {
  return RecordingText(seed, SessionFactsText(facts) + events, frames);
}

SessionFacts ReadStartFacts() {
  SessionFacts start;
  auto startFile = [&start](const std::filesystem::path& file) {
    std::optional<std::string> bytes = ReadFileBytes(file, kMaxStartBytes);
    std::error_code ec;
    if (!bytes && std::filesystem::exists(file, ec)) start.startKnown = false;
    return bytes;
  };
  start.startSave = startFile(platform::Paths::persistentDataPath() / "Data" / "velmora.dat");
  start.startPrefs = startFile(platform::Paths::configPath() / "prefs.json");
  start.startServices = startFile(platform::ServicesDataPath() / "game_service.json");
  return start;
}

AutoplayResult RunAutoplay(const AutoplayOptions& o) {
  AutoplayResult result;
  Recording recording;
  std::optional<platform::InputScript> script;
  uint64_t seed = o.seed;
  if (!o.replayFile.empty()) {
    if (!LoadRecording(o.replayFile, recording, result.error, o.limits) ||
        !(script = platform::InputScript::parse(recording.text, &result.error))) {
      result.refused = true;
      return result;
    }
    recording.text = std::string();  // its events are in the script now
    seed = recording.seed;
  }

  if (script && o.layOutStart && !LayOutStartData(recording, result.error)) {
    result.error = o.replayFile.string() + ": its start data cannot be laid out: " + result.error;
    return result;
  }

  // What the session starts from goes into its recording, so that it can be replayed on
  // another machine.
  const SessionFacts start = ReadStartFacts();

  // A fresh start of the application on the data directory.
  platform::Preferences::reload();
  platform::Screen::reset();
  platform::Application::reset();
  auto engine = std::make_unique<platform::Engine>(std::make_unique<platform::HeadlessBackend>(1.0 / 60.0, false));
  platform::Random::initState(seed);
  platform::Preferences::attach(*engine);
  RegisterGameComponents();
  GameSceneOptions scenes;
  scenes.versionURL = o.versionURL;
  scenes.checkForUpdates = !o.versionURL.empty();
  RegisterGameScenes(*engine, scenes);
  engine->scenes().loadScene(0);
  Pilot* pilot = nullptr;
  if (script) {
    platform::InputScriptPlayer::install(*engine, std::move(*script));
  } else {
    PilotPlan plan;
    if (o.difficulty) plan.difficulties = {*o.difficulty};
    else plan.difficulties = {GameMode::Easy, GameMode::Normal, GameMode::Hard};
    plan.errandEvery = o.errandEvery;
    plan.maxFlightSeconds = o.maxFlightSeconds;
    pilot = &Pilot::install(*engine, plan);
    // The pilot's runs are recorded as any played run is (kept when one beats a best).
    RunRecorder::Settings recorder;
    recorder.lines = [pilot] { return std::string_view(pilot->script()); };
    RunRecorder& runs = RunRecorder::install(*engine, recorder);
    runs.onRunRecorded = SubmittingRuns(o.onRunRecorded);
    runs.onRunStarted = o.onRunStarted;
  }
  RunLog& log = RunLog::install(*engine);
  log.onFrame = o.onFrame;
  log.onRunEnded = o.onRunEnded;
  platform::Application::notifyFocus(true);

  // Frame times in fixed memory: a session of any length keeps no list of them.
  platform::DurationHistogram frameMs;
  const auto wallStart = std::chrono::steady_clock::now();
  double lastEnd = 0;
  size_t runsSeen = 0;
  result.ok = true;
  while (true) {
    const auto& time = engine->time();
    // A replay's budget, checked first: the run past it may end on the recording's last frame.
    if (script && (log.runs().size() > o.limits.maxRuns || time.unscaledTime > o.limits.maxSimulatedSeconds)) {
      result.ok = false;
      result.refused = true;
      result.error = log.runs().size() > o.limits.maxRuns
                         ? "the replay ended run " + std::to_string(log.runs().size()) + "; a recording may hold " +
                               std::to_string(o.limits.maxRuns)
                         : "the replay's clock passed " + std::to_string(static_cast<long long>(o.limits.maxSimulatedSeconds)) +
                               " s, the most a recording may play";
      break;
    }
    if (script ? time.frameCount >= recording.frames : log.runs().size() >= static_cast<size_t>(std::max(0, o.runs))) break;
    if (o.frameLimit > 0 && time.frameCount >= o.frameLimit) {
      result.stoppedBy = "frames";
      break;
    }
    if (log.runs().size() != runsSeen) runsSeen = log.runs().size(), lastEnd = time.unscaledTime;
    if (time.unscaledTime - lastEnd > o.stuckSeconds) {
      result.ok = false;
      result.error = "no run ended within " + std::to_string(static_cast<int>(o.stuckSeconds)) + " s of play (frame " +
                     std::to_string(time.frameCount) + stateText() + ")";
      result.stoppedBy = "stuck";
      break;
    }
    if (engine->quitRequested()) {
      result.stoppedBy = "quit";
      break;
    }
    if (o.stopRequested && o.stopRequested()) {
      result.stoppedBy = "signal";
      break;
    }
    const auto t0 = std::chrono::steady_clock::now();
    if (o.frameSeconds) engine->step(o.frameSeconds(time.frameCount + 1));
    else engine->step();
    frameMs.add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

  const uint64_t frames = engine->time().frameCount;
  std::filesystem::path saveFile;
  if (GameConfig* config = GameConfig::Instance()) saveFile = config->SaveFilePath();
  nlohmann::ordered_json report;
  report["version"] = VELMORA_VERSION;
  report["seed"] = seed;
  nlohmann::ordered_json runs = nlohmann::ordered_json::array();
  for (const RunRecord& run : log.runs()) runs.push_back(runJson(run));
  report["runs"] = runs;
  // The pilot's mean flight per difficulty flown: how long the corridor lets a careful player live.
  nlohmann::ordered_json mean = nlohmann::ordered_json::object();
  for (int mode = 0; mode < 3; ++mode) {
    double sum = 0;
    int n = 0;
    for (const RunRecord& run : log.runs())
      if (run.difficulty == mode) sum += run.flightSeconds, ++n;
    if (n) mean[DifficultyName(mode)] = std::round(sum / n * 1000) / 1000;
  }
  report["meanFlightSeconds"] = mean;
  report["placements"] = placementsJson(log.runs());
  report["record"] = saveFile.empty() ? nlohmann::ordered_json(nullptr) : recordJson(saveFile);
  report["frames"] = frames;
  report["simulatedSeconds"] = std::round(engine->time().unscaledTime * 1000) / 1000;
  if (!result.stoppedBy.empty()) report["stoppedBy"] = result.stoppedBy;
  report["wallSeconds"] = wall;
  report["frameMs"] = {{"median", frameMs.percentile(0.5)}, {"p99", frameMs.percentile(0.99)}};
  result.report = report;
  if (pilot) {
    SessionFacts facts = start;
    for (const RunRecord& run : log.runs()) facts.scores.push_back(run.score);
    result.recording = RecordingText(seed, pilot->script(), frames, facts);
    keepBestRuns(log, seed, pilot->script(), start);
  }
  if (pilot && o.deliverSeconds > 0) DeliverQueuedRuns(*engine, o.deliverSeconds, o.stopRequested);
  engine.reset();
  platform::Preferences::save();
  return result;
}

}  // namespace velmora
