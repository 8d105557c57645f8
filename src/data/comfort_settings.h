#pragma once
// The player's comfort settings: reduced flashing, the colour palette for colour-blind
// players, screen shake, interface scale and the two volume levels. They belong to this
// device, not to the player's progress, so they live in the preference store (never in the
// player record). Every setting is one preference key, a row of ComfortFields()
// (comfort_fields.h); a stored value of the wrong type or out of range reads as the default
// and is logged once per load.
//
//   const ComfortSettings& now = Comfort();          // the values in force
//   ComfortSettings next = now; next.screenShake = false;
//   SetComfort(next);                                 // stored and saved; revision moves on
//
// Readers that apply a setting to the scene (bloom, audio) compare ComfortRevision() with the
// one they applied last, so a change reaches them on their next frame.

#include <string_view>

#include "data/color_vision.h"

namespace velmora {

namespace prefs {
inline constexpr std::string_view reducedFlashing = "accessibility.reducedFlashing";  // int 0/1
inline constexpr std::string_view palette = kColorVisionPreference;                   // string
inline constexpr std::string_view screenShake = "accessibility.screenShake";          // int 0/1
inline constexpr std::string_view interfaceScale = "accessibility.interfaceScale";    // int, percent
inline constexpr std::string_view musicVolume = "accessibility.musicVolume";          // int, percent
inline constexpr std::string_view effectsVolume = "accessibility.effectsVolume";      // int, percent
}  // namespace prefs

struct ComfortSettings {
  static constexpr int kMinScale = 80, kMaxScale = 150, kScaleStep = 10;
  static constexpr int kMaxVolume = 100, kVolumeStep = 10;

  bool reducedFlashing = false;
  ColorVision palette = ColorVision::Standard;
  bool screenShake = true;
  int interfaceScale = 100;  // percent of the normal size, kMinScale..kMaxScale
  int musicVolume = 100;     // percent, 0..100
  int effectsVolume = 100;   // percent, 0..100

  bool operator==(const ComfortSettings&) const = default;
};

// The values in force (loaded from the store on first use and by ReloadComfort).
const ComfortSettings& Comfort();
// Reads every key again (the main scene does it at start-up: the store may have moved).
void ReloadComfort();
// Clamps the values into range, writes them to the store and saves it.
void SetComfort(const ComfortSettings& settings);
// Moves on with every load and every change.
int ComfortRevision();

// The palette preference, for whoever picks the palette group of a theme (stored as the
// lower-case words of ColorVisionName).
ColorVision ColorVisionPreference();
// What the settings page shows: "Standard", "Deuteranopia", ...
std::string_view ColorVisionLabel(ColorVision vision);

// Reduced flashing: how far the bloom may glow, how much slower colours change, and how much
// of the crash burst is left.
namespace comfort {
inline constexpr float kBloomIntensity = 1.0f;
inline constexpr float kReducedBloomIntensity = 0.35f;
inline constexpr float kReducedColourSpeed = 0.25f;    // colour fades take four times as long
inline constexpr float kReducedCrashBurst = 0.4f;      // share of the crash particles kept
inline constexpr float kReducedCrashEmission = 0.35f;  // their glow, scaled

float BloomIntensity();
// Seconds a colour fade of `seconds` takes now.
float ColourFadeSeconds(float seconds);
float ShakeStrength(float strength);
}  // namespace comfort

}  // namespace velmora
