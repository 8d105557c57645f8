// velmora: the game. Plays in a window, or headless for tests and tools.
//   velmora [options]          play
//   velmora save show FILE     print a save file as JSON
//   velmora save check FILE    say whether a save file loads, and why not

#include <CLI/CLI.hpp>

#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "data/save_tool.h"
#include "flow/audio_render.h"
#include "flow/game_manager.h"
#include "platform/desktop/desktop_backend.h"
#include "platform/desktop/frame_cap.h"
#include "platform/core/engine_system.h"
#include "platform/engine.h"
#include "platform/services/application.h"
#include "platform/services/crash_report.h"
#include "platform/services/game_service.h"
#include "platform/services/log_file.h"
#include "platform/services/paths.h"
#include "platform/services/preferences.h"
#include "platform/core/screen.h"
#include "platform/automation/screen_capture.h"
#include "platform/automation/session_recording.h"
#include "platform/core/templates.h"
#include "platform/automation/input_script.h"
#include "platform/automation/ui_dump.h"
#include "scenes/game_scenes.h"
#include "autoplay/autoplay_session.h"
#include "autoplay/pilot.h"
#include "autoplay/recording.h"
#include "autoplay/replay_verify.h"
#include "autoplay/run_recorder.h"
#include "autoplay/run_submission.h"
#include "autoplay/run_verify.h"
#include "autoplay/scratch_dir.h"
#include "platform/core/log.h"
#include "world/ghost.h"
#include "platform/services/atomic_file.h"

namespace {

struct Options {
  bool headless = false;
  bool realtime = false;
  uint64_t frames = 0;
  uint64_t seed = 0;
  bool seedGiven = false;
  std::string dataDir;
  std::string screenshot;
  bool portrait = false;
  bool landscape = false;
  std::string window;
  bool fullscreen = false;
  std::string versionURL;
  std::string serviceURL;
  std::string uiDump;
  std::string inputFile;
  bool autoplay = false;
  int runs = 1;
  std::string difficulty;
  std::string reportFile;
  std::string recordFile;
  std::string replayFile;
  std::string verifyFile;
  std::string verifyRunFile;
  bool ghost = false;
  bool noGhost = false;
  bool exitAfterMenu = false;
  bool portable = false;
  uint64_t testCrashFrame = 0;  // test only: 0 never
  int fpsCap = -1;  // -1: the stored preference
  std::string renderAudio;
  double renderSeconds = 120;
};

// An installed program reads its content from the share folder beside its own.
void useInstalledContent() {
  if (std::filesystem::path installed = platform::Paths::installedAssetsPath(); !installed.empty())
    platform::Resources::setAssetsRoot(installed);
}

// Where the files go, where the content is, the log and its opening report, the crash handler.
// False (with the reason on stderr) when portable mode cannot write beside the program.
bool startSession(const Options& o) {
  namespace fs = std::filesystem;
  if (!o.dataDir.empty()) {
    platform::Paths::setDataRoot(o.dataDir);
  } else if (o.portable || platform::Paths::portableMarkerPresent()) {
    const fs::path dir = platform::Paths::programDirectory();
    std::error_code ec;
    if (dir.empty() || (fs::create_directories(dir / "data", ec), ec) || ::access((dir / "data").c_str(), W_OK) != 0) {
      std::cerr << "velmora: portable mode keeps its files beside the program, but " << (dir / "data").string()
                << " cannot be written" << (ec ? " (" + ec.message() + ")" : std::string()) << "\n";
      return false;
    }
    platform::Paths::setDataRoot(dir);
  }
  if (std::string problem = platform::Paths::layoutProblem(); !problem.empty()) {
    std::cerr << "velmora: " << problem << "\n";
    return false;
  }
  useInstalledContent();
  platform::openLogFile();
  for (const std::string& line : platform::CrashReport::systemLines(platform::Resources::assetsRoot()))
    platform::noteInLogFile(line);
  if (o.headless || !o.replayFile.empty())
    platform::noteInLogFile("backend: headless (no window, no GL, no audio device)");
  platform::CrashReport::install({platform::Paths::temporaryCachePath(), "", ""});
  return true;
}

// Keeps the session's input for the crash handler, under the recordings' own header with the
// files the session starts from, so that its replay (on a scratch folder) starts from them too.
void recordSession(platform::Engine& engine, uint64_t seed) {
  std::string start = velmora::SessionFactsText(velmora::ReadStartFacts());
  start.erase(start.rfind("# scores"));  // a crashed session has no scores to check
  // The handler writes the frame count where this header has its 0.
  std::string header = velmora::RecordingText(seed, start, 0);
  const std::string frames = "# frames 0\n";
  if (header.find(frames) == std::string::npos) header += frames;
  const size_t zero = header.find(frames) + frames.size() - 2;
  platform::CrashReport::install({platform::Paths::temporaryCachePath(), header.substr(0, zero), header.substr(zero + 1)});
  platform::SessionRecorder::install(engine);
}

// Test only (--test-crash N): dies of SIGSEGV in frame N, as a real fault would, so the
// crash report can be checked from outside.
class TestCrash final : public platform::EngineSystem {
 public:
  explicit TestCrash(uint64_t frame) : frame_(frame) {}
  void afterUpdate(platform::Engine& engine) override {
    if (engine.time().frameCount >= frame_) std::raise(SIGSEGV);
  }

 private:
  uint64_t frame_;
};

int64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// For start-up timing: stamps the first drawn frame and the first one with the main scene's
// menu up (the main menu, or the tutorial on a first run), then quits. The stamps are the
// system's monotonic clock, so a parent process can subtract the moment it started us.
class ExitAfterMenu final : public platform::EngineSystem {
 public:
  void endFrame(platform::Engine& engine) override {
    if (!firstFrameSeen_) {
      firstFrameSeen_ = true;
      std::cout << "first frame drawn: monotonic " << MonotonicNs() << " ns\n";
    }
    const velmora::GameManager* gm = velmora::GameManager::Instance();
    if (engine.scenes().activeSceneName() != "Main" || !gm || !gm->ViewedPlayerData()) return;
    std::cout << "menu drawn: monotonic " << MonotonicNs() << " ns" << std::endl;
    engine.requestQuit();
  }

 private:
  bool firstFrameSeen_ = false;
};

// The online game service: --service-url for this session, else the stored setting; neither
// keeps the local service alone, as it always was.
void chooseGameService(const Options& o) {
  std::string problem;
  platform::GameServices::setServiceURL(platform::GameServices::chooseServiceURL(o.serviceURL, &problem));
  if (!problem.empty()) std::cerr << "velmora: " << problem << "; playing offline\n";
}

// --ghost and --no-ghost store the setting, as a settings row would.
void applyGhostFlags(const Options& o) {
  if (!o.ghost && !o.noGhost) return;
  platform::Preferences::setInt(velmora::Ghost::kPreference, o.ghost ? 1 : 0);
  platform::Preferences::save();
}

// A replay or verification stops between frames at SIGTERM, SIGINT or SIGHUP, so that its
// scratch folder is removed; the signal is raised again afterwards, as the caller expects.
volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void onStopSignal(int sig) { g_stopSignal = sig; }

void catchStopSignals() {
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &action, nullptr);
}

bool stopSignalled() { return g_stopSignal != 0; }

// Dies of the signal that stopped the session, its scratch folder gone by now.
void raiseStopSignal() {
  if (const int sig = g_stopSignal) {
    ::signal(sig, SIG_DFL);
    std::raise(sig);
  }
}

// Replays a recording on a scratch data root and checks its scores; the exit code says how.
int verifySession(const Options& o) {
  catchStopSignals();
  std::string error;
  int rc = velmora::kCannotVerify;
  if (auto scratch = velmora::ScratchDir::create(&error)) {
    velmora::VerifyOptions v;
    v.replay = o.verifyFile;
    v.workDir = scratch->path();
    v.versionURL = o.versionURL;
    v.frameLimit = o.frames;
    v.stopRequested = stopSignalled;
    useInstalledContent();
    platform::Log::setStderr(false);  // the replayed game's own log lines would bury the verdict
    rc = velmora::VerifyReplay(v, std::cout, std::cerr);
    platform::Log::setStderr(true);
  } else {
    std::cerr << "velmora: --verify " << o.verifyFile << ": cannot verify: " << error << "\n";
  }
  raiseStopSignal();
  return rc;
}

// Replays one run's recording on a scratch data root; the exit code says how it went, and
// --report gets the verdict as JSON.
int verifyRun(const Options& o) {
  catchStopSignals();
  std::string error;
  velmora::RunVerifyResult r;
  if (auto scratch = velmora::ScratchDir::create(&error)) {
    velmora::RunVerifyOptions v;
    v.file = o.verifyRunFile;
    v.workDir = scratch->path();
    v.stopRequested = stopSignalled;
    useInstalledContent();
    platform::Log::setStderr(false);  // the replayed game's own log lines would bury the verdict
    r = velmora::VerifyRun(v);
    platform::Log::setStderr(true);
  } else {
    r.reason = error;
  }
  velmora::PrintRunVerdict(o.verifyRunFile, r, std::cout, std::cerr);
  int rc = r.code;
  if (!o.reportFile.empty() &&
      !platform::WriteFileAtomically(o.reportFile, velmora::RunReportJson(r).dump() + "\n", &error)) {
    std::cerr << "velmora: --report " << o.reportFile << ": " << error << "\n";
    rc = velmora::kCannotVerify;
  }
  raiseStopSignal();
  return rc;
}

// Headless autoplay or the replay of a recording: runs the session, writes what was asked.
// A replay plays a recording that may be anyone's: it runs on a scratch folder laid out from
// the recording's start files, and the player's own folders are never opened.
int autoplaySession(Options o) {
  velmora::AutoplayOptions a;
  a.runs = o.runs;
  a.seed = o.seedGiven ? o.seed : static_cast<uint64_t>(std::random_device{}());
  if (!o.difficulty.empty()) a.difficulty = velmora::ParseDifficulty(o.difficulty);
  a.versionURL = o.versionURL;
  a.replayFile = o.replayFile;
  a.frameLimit = o.frames;
  // A session is a tool's: its runs reach the server before it exits, unless that stops answering.
  a.deliverSeconds = 20;
  std::unique_ptr<velmora::ScratchDir> scratch;
  if (!o.replayFile.empty()) {
    catchStopSignals();
    std::string error;
    scratch = velmora::ScratchDir::create(&error);
    if (!scratch) {
      std::cerr << "velmora: --replay " << o.replayFile << ": " << error << "\n";
      return 1;
    }
    o.dataDir = scratch->path().string();
    o.portable = false;
    a.layOutStart = true;
    a.stopRequested = stopSignalled;
  }
  if (!startSession(o)) return 1;
  if (!scratch) applyGhostFlags(o);  // a replay keeps the settings it was recorded with
  if (!scratch) chooseGameService(o);  // a replay never goes online
  velmora::AutoplayResult r = velmora::RunAutoplay(a);
  int rc = r.ok ? 0 : r.refused ? 2 : 1;  // 2: as --verify, for a recording it will not play
  if (r.refused) std::cerr << "velmora: --replay " << o.replayFile << ": cannot replay: " << r.error << "\n";
  else if (!r.ok) std::cerr << "velmora: autoplay: " << r.error << "\n";
  if (r.stoppedBy == "frames")
    std::cerr << "velmora: " << (scratch ? "replay" : "autoplay") << ": stopped by --frames after " << o.frames
              << " frames (" << r.report["runs"].size() << (r.report["runs"].size() == 1 ? " run" : " runs")
              << " ended)\n";
  std::string error;
  if (!o.reportFile.empty() && !r.report.is_null() &&
      !platform::WriteFileAtomically(o.reportFile, r.report.dump(2) + "\n", &error)) {
    std::cerr << "velmora: --report " << o.reportFile << ": " << error << "\n";
    rc = 1;
  }
  if (!o.recordFile.empty() && !r.recording.empty() && !platform::WriteFileAtomically(o.recordFile, r.recording, &error)) {
    std::cerr << "velmora: --record " << o.recordFile << ": " << error << "\n";
    rc = 1;
  }
  if (scratch) {
    platform::CrashReport::uninstall();  // its files would go into the scratch folder
    scratch.reset();
  }
  raiseStopSignal();
  return rc;
}

int play(const Options& o) {
  // A bad script is refused before anything starts, so a test never runs on half its input.
  std::optional<platform::InputScript> script;
  if (!o.inputFile.empty()) {
    std::string error;
    script = platform::InputScript::load(o.inputFile, &error);
    if (!script) {
      std::cerr << "velmora: --input " << o.inputFile << ": " << error << "\n";
      return 1;
    }
  }
  platform::WindowOptions w;
  w.landscape = o.landscape;
  w.fullscreen = o.fullscreen;
  w.frameCap = o.fpsCap;
  std::string error;
  if (!o.window.empty() && !platform::ParseWindowSize(o.window, w.size, error)) {
    std::cerr << "velmora: --window " << o.window << ": " << error << "\n";
    return 1;
  }
  if (!startSession(o)) return 1;
  applyGhostFlags(o);
  chooseGameService(o);
  std::unique_ptr<platform::Backend> backend;
  platform::DesktopBackend* window = nullptr;
  if (o.headless) {
    backend = std::make_unique<platform::HeadlessBackend>(1.0 / 60.0, o.realtime);
  } else {
    auto desktop = platform::DesktopBackend::open(w, error);
    if (!desktop) {
      std::cerr << "velmora: " << error << "\n";
      return 1;
    }
    window = desktop.get();
    backend = std::move(desktop);
  }
  platform::Engine engine(std::move(backend));
  const uint64_t seed = o.seedGiven ? o.seed : static_cast<uint64_t>(std::random_device{}());
  platform::Random::initState(seed);
  recordSession(engine, seed);
  // Each recorded run goes to the online service when one is on (its outbox keeps it).
  velmora::RunRecorder::install(engine).onRunRecorded = velmora::SubmittingRuns();
  if (o.testCrashFrame) engine.addSystem(std::make_unique<TestCrash>(o.testCrashFrame));
  platform::Preferences::attach(engine);
  if (o.portrait) platform::Screen::setOrientation(platform::ScreenOrientation::Portrait);
  if (o.landscape) platform::Screen::setOrientation(platform::ScreenOrientation::LandscapeLeft);
  if (window) window->install(engine);
  velmora::RegisterGameComponents();
  velmora::GameSceneOptions scenes;
  scenes.versionURL = o.versionURL;
  scenes.checkForUpdates = !o.autoplay || !o.versionURL.empty();  // the pilot stays off the network
  if (o.portrait || o.landscape) scenes.orientation = o.landscape ? 1 : 0;
  velmora::RegisterGameScenes(engine, scenes);
  engine.scenes().loadScene(0);
  if (script) platform::InputScriptPlayer::install(engine, std::move(*script));
  if (o.exitAfterMenu) engine.addSystem(std::make_unique<ExitAfterMenu>());
  if (o.autoplay) {  // in a window: the pilot plays as an attract mode
    velmora::PilotPlan plan;
    if (auto mode = velmora::ParseDifficulty(o.difficulty)) plan.difficulties = {*mode};
    else plan.difficulties = {velmora::GameMode::Easy, velmora::GameMode::Normal, velmora::GameMode::Hard};
    velmora::Pilot::install(engine, plan);
  }
  platform::Application::notifyFocus(true);
  int rc = engine.run(o.frames);
  if (!o.screenshot.empty() && !platform::CaptureScreenshot(o.screenshot)) rc = 1;
  if (!o.uiDump.empty()) {
    if (!platform::WriteUiDump(engine, o.uiDump, &error)) {
      std::cerr << "velmora: --ui-dump " << o.uiDump << ": " << error << "\n";
      rc = 1;
    }
  }
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file size limit (ulimit -f) writes then fail with EFBIG, which every writer handles
  // as a full disk, instead of the signal killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
  // The save tool takes plain positional words; keep it out of the game's option parser.
  if (argc >= 2 && std::string(argv[1]) == "save") {
    std::vector<std::string> args(argv + 2, argv + argc);
    return velmora::RunSaveTool(args, std::cout, std::cerr);
  }

  CLI::App app{"Velmora: fly through the corridor of blocks."};
  app.set_version_flag("--version", std::string("velmora ") + VELMORA_VERSION);
  app.footer("Save files: velmora save show FILE | velmora save check FILE");

  Options o;
  app.add_flag("--headless", o.headless, "Run without a window, as fast as possible");
  app.add_flag("--realtime", o.realtime, "With --headless: pace frames to the wall clock");
  app.add_option("--frames", o.frames, "Stop cleanly after N frames (in every mode: play, --autoplay, --replay, --verify)")->check(CLI::PositiveNumber);
  app.add_option("--data-dir", o.dataDir, "Keep save data, cache and settings below DIR");
  app.add_flag("--portable", o.portable,
               "Keep save data, cache and settings beside the program (data/, cache/, config/); "
               "a file portable.txt there does the same");
  // Hidden, for the crash-report test only: dies of SIGSEGV in frame N.
  app.add_option("--test-crash", o.testCrashFrame)->group("")->check(CLI::PositiveNumber);
  app.add_option_function<uint64_t>(
      "--seed", [&](uint64_t s) { o.seed = s, o.seedGiven = true; }, "Seed the random generator (reproduces a session)");
  app.add_option("--screenshot", o.screenshot, "Write the last frame to FILE (PNG)");
  app.add_option("--ui-dump", o.uiDump, "At exit, write the visible interface to FILE (JSON)");
  app.add_option("--input", o.inputFile, "Feed scripted input from FILE (lines: FRAME down X Y | move X Y | up | click PATH | back | key NAME | keydown NAME | "
                 "keyup NAME | pad BUTTON | paddown BUTTON | padup BUTTON, with SDL's key and button names)")
      ->check(CLI::ExistingFile);
  app.add_option("--version-url", o.versionURL, "Fetch the newest version text from URL (http or https); --autoplay, --replay and --verify check only with it")
      ->check([](const std::string& url) {
        return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 ? std::string()
                                                                             : std::string("must be an http or https address");
      });
  app.add_option("--service-url", o.serviceURL,
                 "Play against the online game service at URL (http or https): global boards, runs submitted with "
                 "their recordings (the string ServiceURL in prefs.json does the same)")
      ->check([](const std::string& url) {
        return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 ? std::string()
                                                                             : std::string("must be an http or https address");
      });
  auto* portrait = app.add_flag("--portrait", o.portrait, "Start in portrait orientation");
  app.add_flag("--landscape", o.landscape, "Start in landscape orientation")->excludes(portrait);
  app.add_option("--window", o.window, "Open the window at WxH points (e.g. 540x960)");
  app.add_flag("--fullscreen", o.fullscreen, "Start fullscreen (F11 toggles)");
  app.add_option("--fps-cap", o.fpsCap, "Cap the frame rate at 30, 40 or 60 (below the graphics setting's own rate)")
      ->check(CLI::Validator(
          [](std::string& v) {
            int cap = 0;
            std::string why;
            return platform::ParseFrameCap(v, cap, why) ? std::string() : why;
          },
          "30|40|60"));
  app.add_flag("--exit-after-menu", o.exitAfterMenu,
               "Quit after the first frame drawn with the menu up, printing when it was drawn (start-up timing)");

  auto* autoplay = app.add_flag("--autoplay", o.autoplay, "Let the pilot play (with --headless: a session of --runs runs)");
  app.add_option("--runs", o.runs, "With --autoplay: runs to play")->check(CLI::PositiveNumber);
  app.add_option("--difficulty", o.difficulty, "With --autoplay: fly only this difficulty (otherwise the three in turn)")
      ->check(CLI::IsMember({"easy", "normal", "hard"}));
  app.add_option("--report", o.reportFile, "With --autoplay or --replay: write the session's report to FILE (JSON)");
  app.add_option("--record", o.recordFile, "With --autoplay: write the seed and every input event to FILE");
  auto* replay = app.add_option("--replay", o.replayFile, "Play back a recording made with --record (headless, on a scratch folder laid out from its start data; "
                                   "your own data is never opened)")
                     ->check(CLI::ExistingFile)
                     ->excludes(autoplay);
  app.add_option("--verify", o.verifyFile,
                 "Replay a recording headless and check its scores (exit 0: they match, 1: they differ, 2: it cannot "
                 "be verified here)")
      ->excludes(autoplay)
      ->excludes(replay);
  app.add_option("--verify-run", o.verifyRunFile,
                 "Replay one run's recording headless and check its score (exit 0: it matches, 1: it differs, 2: it "
                 "cannot be verified here); with --report, write the verdict to FILE (JSON)")
      ->excludes(autoplay)
      ->excludes(replay);
  auto* ghost = app.add_flag("--ghost", o.ghost, "Show the ghost of the kept best run in runs (stored as the setting)");
  app.add_flag("--no-ghost", o.noGhost, "Hide the ghost of the kept best run (stored as the setting)")->excludes(ghost);

  auto* renderAudio = app.add_option("--render-audio", o.renderAudio,
                                     "Write the menu music, a run's music and every effect in turn to FILE (WAV), "
                                     "without a window or a sound card, and quit");
  app.add_option("--seconds", o.renderSeconds, "With --render-audio: how long the file runs (default 120)")
      ->check(CLI::Range(1.0, 3600.0))
      ->needs(renderAudio);

  CLI11_PARSE(app, argc, argv);
  if (!o.renderAudio.empty()) {
    std::string report;
    const bool written = velmora::RenderGameAudioFile(o.renderAudio, o.renderSeconds, report);
    std::cout << report;
    if (!written) std::cerr << "velmora: --render-audio " << o.renderAudio << ": cannot write the file\n";
    return written ? 0 : 1;
  }
  // The scratch folders of replays that died (killed, aborted) before removing their own.
  velmora::ScratchDir::SweepStale();
  if (!o.verifyFile.empty()) return verifySession(o);
  if (!o.verifyRunFile.empty()) return verifyRun(o);
  if ((o.autoplay && o.headless) || !o.replayFile.empty()) return autoplaySession(o);
  return play(o);
}
