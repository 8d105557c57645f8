// Fuzzes the reader of run recordings, which a board's server takes from anyone: a refusal
// always says why, and what is accepted holds only what a replay can play within its limits
// and encodes to a file that reads back the same.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <algorithm>
#include <vector>

#include "autoplay/run_recording.h"
#include "platform/core/fnv1a.h"

namespace {

void check(const uint8_t* data, size_t size) {
  const velmora::RunRecordingLimits limits;
  velmora::RunRecording run;
  std::string error;
  if (!velmora::DecodeRunRecording({data, size}, run, error, limits)) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    return;
  }
  if (run.frames < 1 || run.frames > limits.maxFrames || run.difficulty < 0 || run.difficulty > 2) std::abort();
  uint64_t frames = 0;
  for (const velmora::FrameTimeRun& t : run.frameTimes) {
    if (t.count < 1 || !std::isfinite(t.seconds) || t.seconds < 0 || t.seconds > 1.0f / 3.0f) std::abort();
    frames += t.count;
  }
  if (frames != run.frames || run.simulatedSeconds() > limits.maxSimulatedSeconds + 1) std::abort();
  // What it holds encodes to a file that reads back the same, and encodes again to those very
  // bytes (a file may spell a frame time otherwise than the writer would).
  const std::vector<uint8_t> again = velmora::EncodeRunRecording(run);
  velmora::RunRecording back;
  if (!velmora::DecodeRunRecording(again, back, error, limits)) std::abort();
  if (back.frames != run.frames || back.frameTimes.size() != run.frameTimes.size() || back.events != run.events ||
      back.claimedTenths != run.claimedTenths || back.startSave != run.startSave || back.appChanges.size() != run.appChanges.size())
    std::abort();
  for (size_t i = 0; i < run.frameTimes.size(); ++i)
    if (back.frameTimes[i].count != run.frameTimes[i].count ||
        std::memcmp(&back.frameTimes[i].seconds, &run.frameTimes[i].seconds, sizeof(float)) != 0)
      std::abort();
  if (velmora::EncodeRunRecording(back) != again) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  check(data, size);
  // Past the checksum too: the same bytes with their last eight made the right checksum, as
  // anyone can make them.
  if (size >= 8) {
    std::vector<uint8_t> sealed(data, data + size);
    platform::Fnv1a h;
    h.bytes(sealed.data(), size - 8);
    for (size_t i = 0; i < 8; ++i) sealed[size - 8 + i] = static_cast<uint8_t>(h.value >> (8 * i));
    check(sealed.data(), size);
  }
  return 0;
}
