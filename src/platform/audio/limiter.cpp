#include "platform/audio/limiter.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
float knee(float x) {
  const float a = std::fabs(x);
  if (a <= Limiter::kThreshold) return x;
  const float range = Limiter::kCeiling - Limiter::kThreshold;
  return std::copysign(Limiter::kThreshold + range * std::tanh((a - Limiter::kThreshold) / range), x);
}
}  // namespace

void Limiter::prepare(int sampleRate) {
  gain_ = 1;
  release_ = 1.0f - std::exp(-5.0f / (0.2f * static_cast<float>(std::max(sampleRate, 1000))));
}

void Limiter::process(float& left, float& right) {
  const float peak = std::max(std::fabs(left), std::fabs(right));
  const float wanted = peak * gain_ > kThreshold ? kThreshold / peak : 1.0f;
  if (wanted < gain_) gain_ = wanted;
  else gain_ += (1.0f - gain_) * release_;
  left = knee(left * gain_);
  right = knee(right * gain_);
}

}  // namespace platform
