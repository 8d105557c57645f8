#pragma once
// The parts of the corridor that the main scene and the world test scene build alike: the
// level's holder and pools, the avatar, the two cameras, the post-processing volume and the
// ambience, wired to the hub.

#include <filesystem>
#include <string_view>

#include "platform/engine.h"

namespace velmora {

class GameManager;
class LevelController;

// Builds them on the hub's GameManager and LevelController, tuned by the level settings file;
// a bad file is logged under the scene's name and the defaults stay.
void BuildCorridorParts(platform::Engine& e, GameManager& gm, LevelController& level,
                        const std::filesystem::path& levelSettingsFile, std::string_view sceneName);

}  // namespace velmora
