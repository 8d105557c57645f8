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

// The loading layer's sorting order: above every layer of the main scene, which it fades out
// over, and below the game service's screens.
inline constexpr int kLoadingSortingOrder = 900;

// The theme's sky and corridor, the logo (the first skin's avatar over the title) and the bar;
// the layer fades out over the main scene once that has loaded.
void BuildLoadingScene(platform::Engine& engine, const GameSettings& settings);

}  // namespace velmora
