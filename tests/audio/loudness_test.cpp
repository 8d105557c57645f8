// The loudness meter the game's sound is normalised with, against the standard's reference
// tones, and the limiter at the end of the mix.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/limiter.h"
#include "platform/audio/loudness.h"

namespace velmora::test {
namespace {

std::vector<float> Sine(double hz, double dBFS, double seconds, int rate, bool left = true, bool right = true) {
  std::vector<float> s(2 * static_cast<size_t>(seconds * rate));
  const double a = std::pow(10.0, dBFS / 20);
  for (size_t i = 0; i < s.size() / 2; ++i) {
    const auto v = static_cast<float>(a * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate));
    s[2 * i] = left ? v : 0;
    s[2 * i + 1] = right ? v : 0;
  }
  return s;
}

TEST(Loudness, ReferenceTonesMeasureAsTheStandardSays) {
  struct Case {
    const char* what;
    double dBFS;
    bool left, right;
    int rate;
    double lufs;
  };
  // A 997 Hz tone at full scale on one channel reads -3.01 LUFS; on both, 0.
  const Case cases[] = {{"one side, 48 kHz", 0, true, false, 48000, -3.01}, {"both sides, 44.1 kHz", -20, true, true, 44100, -20.0},
                        {"both sides, 22.05 kHz", -10, true, true, 22050, -10.0}, {"one side, 8 kHz", -23, false, true, 8000, -26.0}};
  for (const Case& c : cases) {
    const auto s = Sine(997, c.dBFS, 5, c.rate, c.left, c.right);
    const platform::LoudnessReport r = platform::MeasureLoudness(s, c.rate);
    EXPECT_NEAR(r.integrated, c.lufs, 0.1) << c.what;
    EXPECT_NEAR(r.samplePeak, c.dBFS, 0.05) << c.what;
    EXPECT_NEAR(r.truePeak, c.dBFS, 0.1) << c.what;
  }
}

TEST(Loudness, SilenceIsGatedOutAndATruePeakBetweenSamplesIsFound) {
  auto s = Sine(997, -20, 4, 48000);
  s.resize(s.size() * 3, 0.0f);  // eight seconds of silence after
  EXPECT_NEAR(platform::MeasureLoudness(s, 48000).integrated, -20.0, 0.3) << "only the blocks across the edge count a little silence";
  // A quarter-rate tone sampled at 45 degrees peaks 3 dB above its samples.
  std::vector<float> q(2 * 4800);
  for (size_t i = 0; i < q.size() / 2; ++i) q[2 * i] = q[2 * i + 1] = static_cast<float>(0.5 * std::sin(M_PI / 2 * static_cast<double>(i) + M_PI / 4));
  const platform::LoudnessReport r = platform::MeasureLoudness(q, 48000);
  EXPECT_NEAR(r.truePeak - r.samplePeak, 3.0, 0.3);
}

TEST(Limiter, QuietSoundPassesUntouchedAndTwoLoudOnesStayUnderTheCeiling) {
  platform::Limiter quiet, loud;
  float most = 0;
  for (int i = 0; i < 44100; ++i) {
    const float a = 0.5f * std::sin(0.05f * static_cast<float>(i));
    float l = a, r = -a;
    quiet.process(l, r);
    EXPECT_EQ(l, a);
    const float b = 0.8f * std::sin(0.031f * static_cast<float>(i)) + 0.7f * std::sin(0.013f * static_cast<float>(i));
    float x = b, y = b;
    loud.process(x, y);
    most = std::max(most, std::fabs(x));
  }
  EXPECT_LE(most, platform::Limiter::kCeiling);
  EXPECT_GT(most, platform::Limiter::kThreshold * 0.95f) << "and it does not simply go quiet";
}

}  // namespace
}  // namespace velmora::test
