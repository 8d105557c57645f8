#pragma once
// The game's music and its six effects, made by our own synthesiser and kept in the clip
// library under the names below (the scene settings name them). Made once per process.

#include <string_view>

namespace velmora {

namespace clips {
inline constexpr std::string_view music = "Music";
inline constexpr std::string_view ui = "UIClick";
inline constexpr std::string_view uiDeny = "UIDeny";
inline constexpr std::string_view endScreen = "EndScreen";
inline constexpr std::string_view death = "Death";
inline constexpr std::string_view collectible = "Collectible";
inline constexpr std::string_view reward = "Reward";
}  // namespace clips

// Adds every clip that the library lacks; clips already there (a test's stand-ins) stay.
void RegisterGameSounds();

}  // namespace velmora
