#pragma once
// A sound made while it plays (a long piece of music rendered a bar at a time) instead of
// samples kept whole in memory. A clip may carry one (AudioClip::streamed); the desktop mixer
// then pulls frames from it on the audio thread.

#include <cstddef>

namespace platform {

class AudioStream {
 public:
  virtual ~AudioStream() = default;
  // Starts the sound over at sampleRate Hz (typical: 44100). Never while render() may run:
  // the backend calls it with the audio thread held.
  virtual void prepare(int sampleRate) = 0;
  // Writes `frames` interleaved stereo frames (left, right) in -1..1. Called on the audio
  // thread: it must not block, allocate or touch the scene.
  virtual void render(float* stereo, size_t frames) = 0;
};

}  // namespace platform
