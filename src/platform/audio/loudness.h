#pragma once
// Loudness of interleaved stereo samples as broadcasters measure it (ITU-R BS.1770: K-weighted
// power in 400 ms blocks; integrated loudness gated at -70 LUFS and 10 LU below the mean),
// with the true peak found on a 4x over-sampled signal. Any sample rate.

#include <cstddef>
#include <vector>

namespace platform {

struct LoudnessReport {
  double integrated = -70;    // LUFS; -70 when nothing passes the gates
  double momentaryMax = -70;  // LUFS, the loudest 400 ms block
  double samplePeak = -120;   // dBFS
  double truePeak = -120;     // dBTP
};

LoudnessReport MeasureLoudness(const float* stereo, size_t frames, int sampleRate);
inline LoudnessReport MeasureLoudness(const std::vector<float>& stereo, int sampleRate) {
  return MeasureLoudness(stereo.data(), stereo.size() / 2, sampleRate);
}

// The highest absolute value of the signal between its samples, over-sampled 4x (one channel).
float TruePeak(const float* samples, size_t count, size_t stride = 1);

}  // namespace platform
