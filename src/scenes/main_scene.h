#pragma once
// The main scene: the hub (GameConfig, DatabaseManager, GameManager, LevelController and the
// interface), the corridor's holder and stacks, the avatar, both cameras, the post-processing
// volume, the ambience and the target-score label. Tuning comes from assets/Settings/.

#include <string>

namespace platform {
class Engine;
}

namespace velmora {

struct MainSceneOptions {
  std::string levelSettingsFile = "Settings/level.json";
  std::string gameSettingsFile = "Settings/game.json";
  // Replaces the settings' version-check address when not empty (--version-url).
  std::string versionURL;
  // False: no version check at all (the hub is given no address).
  bool checkForUpdates = true;
  // The orientation setting asked for at launch (--portrait 0, --landscape 1), taken into the
  // record as the settings row would; -1 keeps the record's.
  int orientation = -1;
};

void BuildMainScene(platform::Engine& engine, const MainSceneOptions& options = {});

}  // namespace velmora
