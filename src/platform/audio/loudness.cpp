#include "platform/audio/loudness.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Biquad {
  double b0, b1, b2, a1, a2;
  double z1 = 0, z2 = 0;
  double step(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The two K-weighting stages (a high shelf for the head, a high-pass below 38 Hz), derived
// for the rate at hand the way the standard's 48 kHz coefficients were.
std::array<Biquad, 2> kWeighting(int rate) {
  const double fs = rate;
  double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
  double k = std::tan(kPi * f0 / fs);
  const double vh = std::pow(10.0, gain / 20.0), vb = std::pow(vh, 0.4996667741545416);
  double a0 = 1.0 + k / q + k * k;
  Biquad shelf{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
               2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  f0 = 38.13547087602444;
  q = 0.5003270373238773;
  k = std::tan(kPi * f0 / fs);
  a0 = 1.0 + k / q + k * k;
  Biquad highPass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  return {shelf, highPass};
}

double toLufs(double power) { return power > 0 ? -0.691 + 10.0 * std::log10(power) : -120.0; }

// 4 phases of a 48-tap windowed sinc: the in-between values of a 4x over-sampling.
const std::array<std::array<float, 12>, 4>& interpolator() {
  static const auto taps = [] {
    std::array<std::array<float, 12>, 4> t{};
    for (int phase = 0; phase < 4; ++phase)
      for (int i = 0; i < 12; ++i) {
        const double x = (i - 5.5) - (phase / 4.0 - 0.5);  // distance from the point, in samples
        const double sinc = std::fabs(x) < 1e-9 ? 1.0 : std::sin(kPi * x) / (kPi * x);
        const double w = 0.5 + 0.5 * std::cos(kPi * x / 6.5);  // Hann over the 13-sample span
        t[phase][i] = static_cast<float>(sinc * w);
      }
    return t;
  }();
  return taps;
}

}  // namespace

float TruePeak(const float* s, size_t count, size_t stride) {
  const auto& taps = interpolator();
  float peak = 0;
  for (size_t i = 0; i < count; ++i) peak = std::max(peak, std::fabs(s[i * stride]));
  for (size_t i = 0; i + 12 <= count; ++i)
    for (const auto& phase : taps) {
      float y = 0;
      for (int k = 0; k < 12; ++k) y += phase[k] * s[(i + k) * stride];
      peak = std::max(peak, std::fabs(y));
    }
  return peak;
}

LoudnessReport MeasureLoudness(const float* stereo, size_t frames, int sampleRate) {
  LoudnessReport r;
  if (!stereo || frames == 0 || sampleRate <= 0) return r;
  const size_t step = static_cast<size_t>(sampleRate) / 10;  // 100 ms: blocks overlap by 75 %
  std::vector<double> quarterPower;                           // K-weighted power per 100 ms
  quarterPower.reserve(frames / std::max<size_t>(step, 1) + 1);
  auto left = kWeighting(sampleRate), right = kWeighting(sampleRate);
  double sum = 0;
  size_t inStep = 0;
  float peak = 0;
  for (size_t i = 0; i < frames; ++i) {
    const double l = left[1].step(left[0].step(stereo[2 * i]));
    const double rr = right[1].step(right[0].step(stereo[2 * i + 1]));
    sum += l * l + rr * rr;
    peak = std::max({peak, std::fabs(stereo[2 * i]), std::fabs(stereo[2 * i + 1])});
    if (++inStep == step) {
      quarterPower.push_back(sum / static_cast<double>(step));
      sum = 0;
      inStep = 0;
    }
  }
  std::vector<double> blocks;
  for (size_t i = 0; i + 4 <= quarterPower.size(); ++i)
    blocks.push_back((quarterPower[i] + quarterPower[i + 1] + quarterPower[i + 2] + quarterPower[i + 3]) / 4);
  if (blocks.empty() && !quarterPower.empty()) {  // shorter than a block: the whole of it
    double all = 0;
    for (double p : quarterPower) all += p;
    blocks.push_back(all / 4);
  }
  for (double b : blocks) r.momentaryMax = std::max(r.momentaryMax, toLufs(b));
  double mean = 0;
  size_t n = 0;
  for (double b : blocks)
    if (toLufs(b) > -70) mean += b, ++n;
  if (n > 0) {
    const double relativeGate = toLufs(mean / static_cast<double>(n)) - 10;
    double gated = 0;
    size_t m = 0;
    for (double b : blocks)
      if (toLufs(b) > -70 && toLufs(b) > relativeGate) gated += b, ++m;
    if (m > 0) r.integrated = toLufs(gated / static_cast<double>(m));
  }
  r.momentaryMax = std::max(r.momentaryMax, -70.0);
  auto dB = [](float v) { return v > 0 ? 20.0 * std::log10(static_cast<double>(v)) : -120.0; };
  r.samplePeak = dB(peak);
  r.truePeak = dB(std::max(TruePeak(stereo, frames, 2), TruePeak(stereo + 1, frames, 2)));
  return r;
}

}  // namespace platform
