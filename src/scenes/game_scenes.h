#pragma once
// The game's scene list and component types: the one place that knows every concrete class.

#include <string>

namespace platform {
class Engine;
}

namespace velmora {

struct GameSceneOptions {
  std::string versionURL;  // replaces the settings' version-check address when not empty
  bool checkForUpdates = true;  // false: no version check at all (autoplay sessions, replays)
  int orientation = -1;    // the orientation setting asked for at launch; taken by the first main scene only
};

// Build index 0, "Loading", is the first scene the program loads; then "Main". The launch
// focus goes to the main scene.
void RegisterGameScenes(platform::Engine& engine, const GameSceneOptions& options = {});
// Component types that object templates may name, and what the renderer draws for the
// sprites the interface names.
void RegisterGameComponents();

}  // namespace velmora
