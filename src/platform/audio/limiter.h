#pragma once
// The last stage of a mix: gain that drops at once when a sample would pass the threshold and
// recovers over a fifth of a second, then a soft knee up to the ceiling for whatever still
// gets through. Keeps summed voices (music under effects) from ever reaching full scale.

namespace platform {

class Limiter {
 public:
  static constexpr float kThreshold = 0.8f;  // -1.9 dBFS
  static constexpr float kCeiling = 0.85f;   // -1.4 dBFS: true peaks stay under -1 dBTP

  explicit Limiter(int sampleRate = 44100) { prepare(sampleRate); }
  void prepare(int sampleRate);
  void process(float& left, float& right);
  float gain() const { return gain_; }

 private:
  float gain_ = 1, release_ = 0.0001f;
};

}  // namespace platform
