#include "platform/audio/reverb.h"

#include <algorithm>

namespace platform {

namespace {
// Mutually prime delay lengths at 44.1 kHz, so the echoes never line up into a tone.
constexpr int kCombTuning[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllPassTuning[4] = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
constexpr float kInputGain = 0.015f;
}  // namespace

void Reverb::prepare(int sampleRate, ReverbSettings s) {
  const double scale = static_cast<double>(std::max(sampleRate, 8000)) / 44100.0;
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < kCombs; ++i)
      combs_[side][i].buffer.assign(static_cast<size_t>((kCombTuning[i] + side * kStereoSpread) * scale) + 1, 0.0f);
    for (int i = 0; i < kAllPasses; ++i)
      allPasses_[side][i].buffer.assign(static_cast<size_t>((kAllPassTuning[i] + side * kStereoSpread) * scale) + 1, 0.0f);
  }
  feedback_ = 0.7f + 0.28f * std::clamp(s.roomSize, 0.0f, 1.0f);
  damp_ = 0.4f * std::clamp(s.damping, 0.0f, 1.0f);
  const float width = std::clamp(s.width, 0.0f, 1.0f);
  wet1_ = (width / 2 + 0.5f);
  wet2_ = (1 - width) / 2;
  reset();
}

void Reverb::reset() {
  for (auto& side : combs_)
    for (Comb& c : side) {
      std::fill(c.buffer.begin(), c.buffer.end(), 0.0f);
      c.at = 0;
      c.store = 0;
    }
  for (auto& side : allPasses_)
    for (AllPass& a : side) {
      std::fill(a.buffer.begin(), a.buffer.end(), 0.0f);
      a.at = 0;
    }
}

float Reverb::comb(Comb& c, float x) const {
  float out = c.buffer[c.at];
  c.store = out * (1 - damp_) + c.store * damp_;
  c.buffer[c.at] = x + c.store * feedback_;
  if (++c.at == c.buffer.size()) c.at = 0;
  return out;
}

float Reverb::allPass(AllPass& a, float x) {
  float delayed = a.buffer[a.at];
  a.buffer[a.at] = x + delayed * 0.5f;
  if (++a.at == a.buffer.size()) a.at = 0;
  return delayed - x;
}

void Reverb::process(float inLeft, float inRight, float& outLeft, float& outRight) {
  if (combs_[0][0].buffer.empty()) {
    outLeft = outRight = 0;
    return;
  }
  const float in = (inLeft + inRight) * kInputGain;
  float side[2] = {0, 0};
  for (int s = 0; s < 2; ++s) {
    for (Comb& c : combs_[s]) side[s] += comb(c, in);
    for (AllPass& a : allPasses_[s]) side[s] = allPass(a, side[s]);
  }
  outLeft = side[0] * wet1_ + side[1] * wet2_;
  outRight = side[1] * wet1_ + side[0] * wet2_;
}

}  // namespace platform
