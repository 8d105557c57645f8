#pragma once
// Measures the sound tests read: renders of the track, its strongest repetition, and the
// band spectra that tell effects apart.

#include <complex>
#include <cstddef>
#include <vector>

#include "flow/music_player.h"

namespace velmora::test {

// `seconds` of the player's output (interleaved stereo), from where it stands.
std::vector<float> Render(MusicPlayer& player, double seconds);
std::vector<float> RenderFrames(MusicPlayer& player, size_t frames);

// Left and right summed, then averaged over `every` samples (a crude low-pass and decimation).
std::vector<double> MonoDecimated(const std::vector<float>& stereo, size_t every);

struct Repeat {
  double lagSeconds = 0;
  double correlation = 0;  // normalised over the overlap: 1 = the signal repeats exactly
};
// The lag between minSeconds and maxSeconds at which the signal is most like itself.
Repeat StrongestRepeat(const std::vector<double>& x, double rate, double minSeconds, double maxSeconds);

// Energy in third-octave bands from 50 Hz to 16 kHz, as a unit vector.
std::vector<double> BandSpectrum(const std::vector<float>& mono, int rate);
double Similarity(const std::vector<double>& a, const std::vector<double>& b);  // cosine, 0..1

// The largest step between neighbouring samples of one channel, over [first, last).
float LargestStep(const std::vector<float>& stereo, size_t first, size_t last, int channel);

}  // namespace velmora::test
