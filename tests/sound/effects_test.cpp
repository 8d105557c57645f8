// The effects: each unlike every other, each at the game's loudness and under the ceiling.

#include <gtest/gtest.h>

#include "flow/game_sounds.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/loudness.h"
#include "sound_measures.h"

namespace velmora::test {
namespace {

// Registers the sounds on each call, so a test needs no set-up of its own. An unknown name and a
// clip without samples both give an empty vector.
std::vector<float> SamplesOf(std::string_view name) {
  RegisterGameSounds();
  auto clip = platform::AudioClips::find(name);
  return clip && clip->hasSamples() ? clip->samples() : std::vector<float>{};
}

TEST(Effects, EachEffectSoundsUnlikeEveryOther) {
  const auto& names = EffectClipNames();
  EXPECT_GE(names.size(), 17u);
  std::vector<std::vector<double>> spectra;
  for (auto name : names) {
    const auto s = SamplesOf(name);
    ASSERT_FALSE(s.empty()) << name;
    // The clip can be dereferenced here because the assertion above has shown that it was found
    // and has samples.
    spectra.push_back(BandSpectrum(s, platform::AudioClips::find(name)->sampleRate()));
  }
  // Starting j at i + 1 compares each pair once and no effect with itself: 17 names make 136
  // pairs. The spectra are unit vectors, so a mere difference in volume does not make two effects
  // count as different.
  for (size_t i = 0; i < names.size(); ++i)
    for (size_t j = i + 1; j < names.size(); ++j)
      EXPECT_LT(Similarity(spectra[i], spectra[j]), 0.9) << names[i] << " and " << names[j] << " have the same spectrum";
}

TEST(Effects, EachEffectIsAtTheGamesLoudnessAndUnderTheCeiling) {
  for (auto name : EffectClipNames()) {
    const auto mono = SamplesOf(name);
    std::vector<float> stereo(2 * mono.size());
    // The meter is given interleaved stereo, so mono {a, b} becomes {a, a, b, b}.
    for (size_t i = 0; i < mono.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = mono[i];
    const platform::LoudnessReport r = platform::MeasureLoudness(stereo, platform::AudioClips::find(name)->sampleRate());
    EXPECT_LE(r.momentaryMax, kEffectLoudness + 0.5) << name;
    EXPECT_GE(r.momentaryMax, kEffectLoudness - 9) << name << ": no effect lost under the music (clicks and ticks are the quiet ones)";
    EXPECT_LT(r.truePeak, -3.0) << name << ": room for the music under it";
  }
}

}  // namespace
}  // namespace velmora::test
