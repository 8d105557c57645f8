#pragma once
// A gentle stereo room: parallel damped comb filters into series all-passes per side (the
// classic Schroeder-Moorer layout), the right side's delays a little longer for width.
// Buffers are made in prepare(); process() never allocates.

#include <cstddef>
#include <vector>

namespace platform {

struct ReverbSettings {
  float roomSize = 0.78f;  // 0..1: how long the tail rings (0.78 ~ 1.5 s)
  float damping = 0.45f;   // 0..1: how fast the highs die away in the tail
  float width = 0.8f;      // 0 mono tail .. 1 full stereo
};

class Reverb {
 public:
  void prepare(int sampleRate, ReverbSettings settings = {});
  void reset();
  // The wet signal only, for the caller to mix: in is the send (left, right).
  void process(float inLeft, float inRight, float& outLeft, float& outRight);

 private:
  struct Comb {
    std::vector<float> buffer;
    size_t at = 0;
    float store = 0;
  };
  struct AllPass {
    std::vector<float> buffer;
    size_t at = 0;
  };
  float comb(Comb& c, float x) const;
  static float allPass(AllPass& a, float x);

  static constexpr int kCombs = 8, kAllPasses = 4;
  Comb combs_[2][kCombs];
  AllPass allPasses_[2][kAllPasses];
  float feedback_ = 0.84f, damp_ = 0.2f, wet1_ = 1, wet2_ = 0;
};

}  // namespace platform
