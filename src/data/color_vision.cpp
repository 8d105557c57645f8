#include "data/color_vision.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

using Matrix = std::array<std::array<float, 3>, 3>;

// Machado, Oliveira & Fernandes (2009), severity 1.0, rows give the output r, g, b.
constexpr Matrix kDeuteranopia{{{0.367322f, 0.860646f, -0.227968f},
                                {0.280085f, 0.672501f, 0.047413f},
                                {-0.011820f, 0.042940f, 0.968881f}}};
constexpr Matrix kProtanopia{{{0.152286f, 1.052583f, -0.204868f},
                              {0.114503f, 0.786281f, 0.099216f},
                              {-0.003882f, -0.048116f, 1.051998f}}};
constexpr Matrix kTritanopia{{{1.255528f, -0.076749f, -0.178779f},
                              {-0.078411f, 0.930809f, 0.147602f},
                              {0.004733f, 0.691367f, 0.303900f}}};

const Matrix* matrixOf(ColorVision vision) {
  switch (vision) {
    case ColorVision::Deuteranopia: return &kDeuteranopia;
    case ColorVision::Protanopia: return &kProtanopia;
    case ColorVision::Tritanopia: return &kTritanopia;
    case ColorVision::Standard: break;
  }
  return nullptr;
}

}  // namespace

std::string_view ColorVisionName(ColorVision vision) {
  switch (vision) {
    case ColorVision::Deuteranopia: return "deuteranopia";
    case ColorVision::Protanopia: return "protanopia";
    case ColorVision::Tritanopia: return "tritanopia";
    case ColorVision::Standard: break;
  }
  return "standard";
}

std::optional<ColorVision> ColorVisionFromName(std::string_view name) {
  for (ColorVision v : {ColorVision::Standard, ColorVision::Deuteranopia, ColorVision::Protanopia, ColorVision::Tritanopia})
    if (ColorVisionName(v) == name) return v;
  return std::nullopt;
}

float SrgbToLinear(float c) {
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float LinearToSrgb(float c) {
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

platform::Vector3 SimulateLinear(const platform::Color& srgb, ColorVision vision) {
  const float in[3] = {SrgbToLinear(srgb.r), SrgbToLinear(srgb.g), SrgbToLinear(srgb.b)};
  const Matrix* m = matrixOf(vision);
  if (!m) return {in[0], in[1], in[2]};
  float out[3];
  for (size_t row = 0; row < 3; ++row) {
    const auto& k = (*m)[row];
    out[row] = std::clamp(k[0] * in[0] + k[1] * in[1] + k[2] * in[2], 0.0f, 1.0f);
  }
  return {out[0], out[1], out[2]};
}

platform::Color Simulate(const platform::Color& srgb, ColorVision vision) {
  const platform::Vector3 l = SimulateLinear(srgb, vision);
  return {LinearToSrgb(l.x), LinearToSrgb(l.y), LinearToSrgb(l.z), srgb.a};
}

float RelativeLuminance(const platform::Color& srgb, ColorVision vision) {
  const platform::Vector3 l = SimulateLinear(srgb, vision);
  return 0.2126f * l.x + 0.7152f * l.y + 0.0722f * l.z;
}

float ContrastRatio(const platform::Color& a, const platform::Color& b, ColorVision vision) {
  const float la = RelativeLuminance(a, vision);
  const float lb = RelativeLuminance(b, vision);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace velmora
