#pragma once
// The game's music and effects, made by our own synthesiser and kept in the clip library under
// the names below (the scene settings name them). Made once per process: the music is a stream
// (MusicPlayer) that renders as it plays; each effect's samples are made when first heard,
// brought to a common loudness and kept under a safe peak. Effects are pitched in A minor, the
// music's key.

#include <string_view>
#include <vector>

#include "data/game_types.h"

namespace velmora {

namespace clips {
inline constexpr std::string_view music = "Music";
inline constexpr std::string_view ui = "UIClick";
inline constexpr std::string_view uiDeny = "UIDeny";
inline constexpr std::string_view endScreen = "EndScreen";
inline constexpr std::string_view death = "Death";
inline constexpr std::string_view collectible = "Collectible";  // a plain pickup
inline constexpr std::string_view reward = "Reward";
inline constexpr std::string_view coin = "Coin";
inline constexpr std::string_view key = "Key";
inline constexpr std::string_view score2xStart = "Score2xStart";
inline constexpr std::string_view score2xEnd = "Score2xEnd";
inline constexpr std::string_view shieldStart = "ShieldStart";
inline constexpr std::string_view shieldEnd = "ShieldEnd";
inline constexpr std::string_view extraLife = "ExtraLife";
inline constexpr std::string_view continueRun = "Continue";
inline constexpr std::string_view countdownTick = "CountdownTick";
inline constexpr std::string_view countdownGo = "CountdownGo";
inline constexpr std::string_view unlock = "Unlock";
}  // namespace clips

// Every effect's name, in the order the render tool plays them.
const std::vector<std::string_view>& EffectClipNames();

// Adds every clip that the library lacks; clips already there (a test's stand-ins) stay.
void RegisterGameSounds();

// The loudness each effect is brought to (its loudest 400 ms, in LUFS) and the peak it keeps under.
inline constexpr double kEffectLoudness = -14.0;
inline constexpr float kEffectPeak = 0.7f;

}  // namespace velmora
