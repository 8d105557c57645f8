#pragma once
// Writes interleaved stereo samples (-1..1) as a 16-bit PCM WAV file, the form every player
// and measuring tool reads. Returns false (and logs why) when the file cannot be written.

#include <string>
#include <vector>

namespace platform {

bool WriteStereoWav(const std::string& path, const std::vector<float>& stereo, int sampleRate);

}  // namespace platform
