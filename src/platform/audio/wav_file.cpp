/*
 * Builds the whole WAV image in memory, a 44-byte header and then the samples, and writes it in
 * one go; the byte-wise helpers keep it little-endian on any machine.
 */
#include "platform/audio/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "platform/core/log.h"

namespace platform {

namespace {
void put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
}  // namespace

bool WriteStereoWav(const std::string& path, const std::vector<float>& stereo, int sampleRate) {
  // Four bytes per left-right pair; an odd last sample is dropped. 1000 floats make 500 pairs and
  // 2000 data bytes.
  const uint64_t dataBytes = static_cast<uint64_t>(stereo.size() / 2) * 4;
  if (sampleRate <= 0 || dataBytes > 0xffffff00u - 36) {
    Log::error("audio: cannot write \"" + path + "\": " + (sampleRate <= 0 ? "no sample rate" : "too long for a WAV file"));
    return false;
  }
  std::string bytes;
  bytes.reserve(44 + dataBytes);
  bytes += "RIFF";
  // The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36 plus the data; the limit
  // above keeps this sum within 32 bits.
  put32(bytes, static_cast<uint32_t>(36 + dataBytes));
  bytes += "WAVEfmt ";
  put32(bytes, 16);
  put16(bytes, 1);  // PCM
  put16(bytes, 2);
  put32(bytes, static_cast<uint32_t>(sampleRate));
  put32(bytes, static_cast<uint32_t>(sampleRate) * 4);
  put16(bytes, 4);
  put16(bytes, 16);
  bytes += "data";
  put32(bytes, static_cast<uint32_t>(dataBytes));
  for (size_t i = 0; i < (stereo.size() / 2) * 2; ++i) {
    // Without the clamp, 1.5 would scale to about 49150 and not fit in 16 bits.
    const float v = std::clamp(stereo[i], -1.0f, 1.0f);
    put16(bytes, static_cast<uint16_t>(static_cast<int16_t>(std::lrint(v * 32767.0f))));
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing here brings buffered write errors out before success is reported.
  if (!file || !file.flush()) {
    Log::error("audio: cannot write \"" + path + "\"");
    return false;
  }
  return true;
}

}  // namespace platform
