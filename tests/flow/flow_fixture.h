#pragma once
// The real main scene in the headless engine, with its data below a fresh directory. A
// second Game on the same directory is the next start of the application. Unless a test
// names one, the version check goes to a closed port on 127.0.0.1: tests never reach out.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/game_config.h"
#include "data/player_data.h"
#include "data/save_file.h"
#include "flow/audio_manager.h"
#include "flow/game_manager.h"
#include "meta/play_services_game_center_manager.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/services/application.h"
#include "platform/services/game_service.h"
#include "platform/services/paths.h"
#include "platform/services/preferences.h"
#include "platform/core/screen.h"
#include "scenes/main_scene.h"
#include "support/local_server.h"
#include "support/test_engine.h"
#include "world/level_controller.h"
#include "world/player_controller.h"

namespace velmora::test {

// Log lines written while it lives.
struct LogCapture {
  std::vector<std::string> lines;
  int id;
  LogCapture() : id(platform::Log::addSink([this](platform::LogLevel, std::string_view t) { lines.emplace_back(t); })) {}
  ~LogCapture() { platform::Log::removeSink(id); }
  int count(std::string_view part) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
};

struct Game {
  const std::filesystem::path dir;
  std::unique_ptr<TestEngine> t;

  // Starts the application on dir: the main scene loads and runs its first frame.
  explicit Game(std::filesystem::path dataDir, bool launchFocus = true, MainSceneOptions options = {})
      : dir(std::move(dataDir)) {
    if (options.versionURL.empty()) options.versionURL = "http://127.0.0.1:" + std::to_string(closedPort()) + "/version.txt";
    platform::Paths::setDataRoot(dir);
    platform::Preferences::reload();
    platform::Screen::reset();
    platform::Application::reset();
    t = std::make_unique<TestEngine>([options](platform::Engine& e) { BuildMainScene(e, options); });
    if (launchFocus) platform::Application::notifyFocus(true);
    t->step();
  }
  ~Game() {
    t.reset();
    platform::Preferences::save();
  }

  GameManager& gm() const { return *GameManager::Instance(); }
  LevelController& level() const { return *LevelController::Instance(); }
  PlayerController& player() const { return *PlayerController::Instance(); }
  GameConfig& config() const { return *GameConfig::Instance(); }
  platform::Engine& engine() { return t->engine(); }
  platform::AudioLog& audio() { return platform::AudioSystem::of(t->engine()).headless()->log(); }

  void step(int frames = 1) { t->step(frames); }
  // Frames until the start-up's sign-in and score fetch have answered (the fetch saves).
  void settleServices() {
    t->stepUntil([] {
      auto* s = PlayServicesGameCenterManager::Instance();
      return !s || (s->signInCheckComplete && !s->IsFetching());
    }, 60);
  }
  void advance(double seconds) { t->advance(seconds); }
  // The primary button held or let go, as a player's press.
  void hold(bool down) { platform::InputState::of(engine()).mouseButton(0, down); }
  void back() {
    platform::InputState::of(engine()).backKey();
    step();
  }

  std::filesystem::path saveFile() const { return dir / "data" / "Data" / "velmora.dat"; }
  std::filesystem::path prefsFile() const { return dir / "config" / "prefs.json"; }
  // The record in the save file now (a default record when it cannot be read).
  PlayerData saved() const {
    SaveFileRead read = ReadSaveFile(saveFile());
    return read.save ? read.save->record : PlayerData();
  }

  // A run from the main menu, already flying (its first press made). The avatar touches
  // nothing on its own: the tests crash it when they mean to.
  void startRun() {
    if (auto* shape = player().getComponent<platform::SphereCollider>()) shape->setEnabled(false);
    gm().StartGame();
    gm().StartFlight();
    step();
  }
  // A run started and flown for two seconds, the avatar held in the corridor's middle as a
  // player would (the pointer held below its middle, let go above).
  void flyMidCorridor() {
    startRun();
    auto& input = platform::InputState::of(engine());
    input.mouseMove({-100, -100});
    for (int frame = 0; frame < 120; ++frame) {
      input.mouseButton(0, player().gameObject()->transform().position().y < 0);
      step();
    }
    input.mouseButton(0, false);
  }
  // A crash against the first live block, as the avatar reports it.
  void crash() {
    platform::SceneObject* block = level().holderBlocks.empty() ? nullptr : level().holderBlocks[0].get();
    gm().PauseGame(block);
  }
};

// A game service whose sign-in attempt never ends (a phone without network, a stuck dialog).
class SilentGameService final : public platform::GameService {
 public:
  void signIn(const platform::Component*, Done) override {}
  void signOut() override {}
  bool isSignedIn() const override { return false; }
  bool signInCheckComplete() const override { return false; }
  std::string localUserId() const override { return {}; }
  void reportScore(std::string_view, int64_t, const platform::Component*, Done) override {}
  void reportProgress(std::string_view, double, const platform::Component*, Done) override {}
  platform::ScoreLoad loadScores(std::string_view) override { return {}; }
  void loadScores(std::string_view, const platform::Component*, ScoresDone) override {}
  void showLeaderboardsUI() override {}
  void showAchievementsUI() override {}
  void closeUI() override {}
  bool isUIOpen() const override { return false; }
};

// Installs the silent service for a scope; the local one comes back after it.
struct SilentSignIn {
  SilentSignIn() { platform::GameServices::install(std::make_unique<SilentGameService>()); }
  ~SilentSignIn() { platform::GameServices::install(nullptr); }
};

// Writes a save file below dir as the given application version would have.
inline void WriteSave(const std::filesystem::path& dir, const PlayerData& record, const std::string& version = VELMORA_VERSION) {
  std::filesystem::create_directories(dir / "data" / "Data");
  auto bytes = EncodeSaveFile(record, {PlayerData::kLatestSaveVersion, version});
  std::ofstream(dir / "data" / "Data" / "velmora.dat", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A directory on which the game has already started once and closed its first-run menu.
inline void FirstStartDone(const std::filesystem::path& dir) {
  Game g(dir);
  g.gm()._CloseFirstRunMenu();
  g.step();
}

// A test on a later start's main scene: the first-run menu closed on an earlier start.
struct LaterStart : ::testing::Test {
  TempDir dir;
  std::unique_ptr<Game> g;
  void SetUp() override {
    FirstStartDone(dir.path());
    g = std::make_unique<Game>(dir.path());
  }
  GameManager& gm() { return g->gm(); }
};

}  // namespace velmora::test
