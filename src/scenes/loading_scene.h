#pragma once
// The application's first scene: the managers that survive every scene load (audio, haptics,
// analytics) and the loading bar, which then loads the main scene.

namespace platform {
class Engine;
}

namespace velmora {

struct GameSettings;

// The surviving managers, made once: the loading scene makes them, and a main scene built on
// its own (tests, benchmarks) makes them when they are missing.
void BuildSurvivingManagers(platform::Engine& engine, const GameSettings& settings);

void BuildLoadingScene(platform::Engine& engine, const GameSettings& settings);

}  // namespace velmora
