// Fuzzes the readers of replay files shared between players: a recording's header and a
// ghost track, and the base64 of the start data. A refusal always says why; what is accepted
// holds only values the game can use.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "autoplay/recording.h"
#include "world/ghost_track.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  velmora::Recording recording;
  std::string error;
  if (velmora::ParseRecording(text, recording, error)) {
    if (recording.text != text) std::abort();
    for (float score : recording.scores)
      if (!std::isfinite(score)) std::abort();
  } else if (error.empty()) {
    std::abort();
  }

  error.clear();
  if (auto track = velmora::ParseGhostTrack(text, &error)) {
    if (track->heights.size() < 2 || track->heights.size() > velmora::GhostTrack::kMaxSamples) std::abort();
    for (float h : track->heights)
      if (!std::isfinite(h) || std::fabs(h) > velmora::GhostTrack::kMaxHeight) std::abort();
    if (!std::isfinite(track->heightAt(track->duration() / 2)) || !std::isfinite(track->climbAt(0))) std::abort();
  } else if (error.empty()) {
    std::abort();
  }

  if (velmora::Base64Decode(velmora::Base64Encode(text)) != text) std::abort();
  return 0;
}
