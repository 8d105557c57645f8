// Scene-sized costs of the real main scene: the corridor's set-up (SetupLevel) beside the
// block copies it makes, and a reload of the whole scene ("Home", "Play again") beside the
// reload of an empty one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "loopback.h"
#include "data/game_config.h"
#include "flow/game_manager.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/templates.h"
#include "platform/engine.h"
#include "platform/services/application.h"
#include "platform/services/paths.h"
#include "platform/services/preferences.h"
#include "platform/core/screen.h"
#include "scenes/game_scenes.h"
#include "scenes/main_scene.h"
#include "world/level_controller.h"

namespace {

using namespace velmora;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60.0;

double SecondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// The main scene on a fresh data directory, past the first-run menu, resting on the main menu.
struct MainSceneAtMenu {
  fs::path dir;
  platform::Engine engine;

  explicit MainSceneAtMenu(const char* name) : dir(fs::temp_directory_path() / name) {
    platform::Log::setStderr(false);  // every reload logs its start-up lines
    fs::remove_all(dir);
    platform::Paths::setDataRoot(dir);
    platform::Preferences::reload();
    platform::Screen::reset();
    platform::Application::reset();
    platform::Random::initState(7);
    RegisterGameComponents();
    MainSceneOptions options;
    options.versionURL = velmora::bench::UnreachableVersionURL();
    engine.scenes().addScene("Main", [options](platform::Engine& e) { BuildMainScene(e, options); });
    engine.scenes().loadScene(0);
    platform::Application::notifyFocus(true);
    engine.step(kFrame);
    GameManager::Instance()->_CloseFirstRunMenu();
    for (int i = 0; i < 60; ++i) engine.step(kFrame);  // the start-up's services answer
  }
  ~MainSceneAtMenu() {
    platform::Log::setStderr(true);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

// SetupLevel alone: the old pools marked destroyed, every pool refilled from the block
// templates, the first stretch of the corridor placed and coloured. The frame after it (which
// removes the old copies) is not timed.
void BM_SetupLevel(benchmark::State& state) {
  MainSceneAtMenu scene("velmora-setup-level-bench");
  LevelController& level = *LevelController::Instance();
  for (auto _ : state) {
    const auto t0 = Clock::now();
    level.SetupLevel();
    state.SetIterationTime(SecondsSince(t0));
    scene.engine.step(kFrame);
  }
  state.counters["live_blocks"] = static_cast<double>(level.holderBlocks.size());
  state.counters["objects"] = static_cast<double>(scene.engine.objectCount());
}
BENCHMARK(BM_SetupLevel)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The floor: the same number of copies of the same block templates, inactive, and nothing else.
void BM_SetupLevel_InstantiateFloor(benchmark::State& state) {
  MainSceneAtMenu scene("velmora-setup-level-floor-bench");
  LevelController& level = *LevelController::Instance();
  // Placed as the level's stacks are: out of the corridor, below it.
  platform::SceneObject* parent = scene.engine.createObject("floor");
  parent->transform().setPosition({40, -200, 0});
  const float q = level.globalPoolBlocksQuantity;
  const std::pair<const platform::ObjectTemplate*, float> pools[] = {
      {level.basicBlockPrefab, 2 * q}, {level.advancedBlockPrefab, 2 * q}, {level.extraBlockPrefab, 4 * q}};
  for (const auto& [prefab, count] : pools)
    if (!prefab) return state.SkipWithError("a block template did not load");
  size_t copies = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (const auto& [prefab, count] : pools)
      for (int k = 0; static_cast<float>(k) < count; ++k) {
        platform::SceneObject* copy = platform::Resources::instantiate(*prefab, &parent->transform());
        copy->setActive(false);
        ++copies;
      }
    state.SetIterationTime(SecondsSince(t0));
    scene.engine.detachAndDestroyChildren(parent->transform());
    scene.engine.step(kFrame);
  }
  state.counters["copies"] = static_cast<double>(copies) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SetupLevel_InstantiateFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The whole main scene reloaded and through its first frame (load, Awake, Start, the level's
// set-up), as "Home" (arg 0: back to the main menu) and "Play again" (arg 1: straight into a
// run) do. The save before it is SaveGame's own benchmark.
void BM_SceneReload_Main(benchmark::State& state) {
  MainSceneAtMenu scene("velmora-reload-bench");
  const bool playAgain = state.range(0) != 0;
  for (auto _ : state) {
    if (playAgain) platform::Preferences::setInt(prefs::directPlayOnLoad, 1);
    scene.engine.scenes().reloadActiveScene();
    const auto t0 = Clock::now();
    scene.engine.step(kFrame);
    state.SetIterationTime(SecondsSince(t0));
  }
  GameManager* gm = GameManager::Instance();
  // "Play again" lands in a run waiting for its first press.
  if (!gm || gm->IsAwaitingFirstPress() != playAgain) state.SkipWithError("the reload did not land where it should");
  state.counters["objects"] = static_cast<double>(scene.engine.objectCount());
}
BENCHMARK(BM_SceneReload_Main)->ArgName("playAgain")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor: an empty scene reloaded, the same frame.
void BM_SceneReload_EmptyFloor(benchmark::State& state) {
  platform::Engine engine;
  engine.scenes().addScene("Empty", [](platform::Engine&) {});
  engine.scenes().loadScene(0);
  engine.step(kFrame);
  for (auto _ : state) {
    engine.scenes().reloadActiveScene();
    const auto t0 = Clock::now();
    engine.step(kFrame);
    state.SetIterationTime(SecondsSince(t0));
  }
}
BENCHMARK(BM_SceneReload_EmptyFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
