#include "running_game.h"

#include "flow/game_manager.h"
#include "platform/core/random.h"
#include "platform/services/paths.h"
#include "platform/services/preferences.h"
#include "scenes/game_scenes.h"
#include "scenes/main_scene.h"
#include "world/player_controller.h"

namespace velmora::bench {

RunningGame::RunningGame(const char* name, const std::function<void(platform::Engine&)>& beforeFirstFrame,
                         const std::function<void(PlayerController&)>& park, int warmFrames)
    : dir(std::filesystem::temp_directory_path() / name) {
  std::filesystem::remove_all(dir);
  platform::Paths::setDataRoot(dir);
  platform::Preferences::reload();
  platform::Random::initState(7);
  RegisterGameComponents();
  engine.scenes().addScene("Main", [](platform::Engine& e) { BuildMainScene(e); });
  engine.scenes().loadScene(0);
  if (beforeFirstFrame) beforeFirstFrame(engine);
  engine.step(1.0 / 60.0);
  GameManager& gm = *GameManager::Instance();
  gm._CloseFirstRunMenu();
  gm.StartGame();
  gm.StartFlight();  // the first press: the corridor moves from here
  park(*PlayerController::Instance());
  for (int i = 0; i < warmFrames; ++i) engine.step(1.0 / 60.0);
}

RunningGame::~RunningGame() {
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace velmora::bench
