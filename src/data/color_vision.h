#pragma once
// Colour vision: the kinds of colour blindness the alternative palettes are chosen for, the
// preference that picks one, and the measures the palettes are checked with.
//
// Simulation follows Machado, Oliveira & Fernandes (2009) at full severity: the colour is
// taken to linear RGB, multiplied by the type's matrix and clamped to [0, 1]. Contrast is the
// WCAG ratio (L1 + 0.05) / (L2 + 0.05) of relative luminances, from 1 (the same) to 21
// (black on white); 3 is the least that large shapes should have against their surround.

#include <array>
#include <optional>
#include <string_view>

#include "platform/core/math.h"

namespace velmora {

enum class ColorVision { Standard, Deuteranopia, Protanopia, Tritanopia };

// The types that have palettes of their own, in the order the settings offer them.
inline constexpr std::array<ColorVision, 3> kColourBlindVisions{ColorVision::Deuteranopia, ColorVision::Protanopia,
                                                                ColorVision::Tritanopia};

// Preference store key (string): "standard", "deuteranopia", "protanopia" or "tritanopia";
// absent means "standard".
inline constexpr std::string_view kColorVisionPreference = "accessibility.palette";

// "standard", "deuteranopia", "protanopia", "tritanopia".
std::string_view ColorVisionName(ColorVision vision);
// The type of one of those names (exact, lower case); nothing for any other text.
std::optional<ColorVision> ColorVisionFromName(std::string_view name);

// sRGB channel (0..1) to linear light and back.
float SrgbToLinear(float c);
float LinearToSrgb(float c);

// The colour as seen with that vision, in linear RGB (alpha ignored). Standard: unchanged.
platform::Vector3 SimulateLinear(const platform::Color& srgb, ColorVision vision);
// The same, back in sRGB with alpha kept: what a picture would show.
platform::Color Simulate(const platform::Color& srgb, ColorVision vision);

// Relative luminance (0 black .. 1 white) of an sRGB colour as seen with that vision.
float RelativeLuminance(const platform::Color& srgb, ColorVision vision = ColorVision::Standard);
// WCAG contrast ratio of two sRGB colours as seen with that vision; symmetric, 1..21.
float ContrastRatio(const platform::Color& a, const platform::Color& b, ColorVision vision = ColorVision::Standard);

}  // namespace velmora
