#include "platform/audio/filter.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Filter::set(float cutoffHz, float q, int sampleRate) {
  const float rate = static_cast<float>(std::max(sampleRate, 1));
  const float fc = std::clamp(cutoffHz, 10.0f, rate * 0.45f);
  const float g = std::tan(3.14159265f * fc / rate);
  k_ = 1.0f / std::max(q, 0.05f);
  a1_ = 1.0f / (1.0f + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

void Filter::step(float x) {
  const float v3 = x - ic2_;
  const float v1 = a1_ * ic1_ + a2_ * v3;
  const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2 * v1 - ic1_;
  ic2_ = 2 * v2 - ic2_;
  low_ = v2;
  band_ = v1;
  high_ = x - k_ * v1 - v2;
}

}  // namespace platform
