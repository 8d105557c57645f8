#pragma once
// A sound resource: a name, a length and (optionally) mono PCM samples in -1..1.
// Clips are immutable and shared: sources and backends hold AudioClipPtr, so a clip lives for
// as long as anything may still play it.
//
// AudioClips is the named library through which templates and scene settings refer to clips
// ("clip": "UIClick"); the code that makes the clips adds them at start-up.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_stream.h"

namespace platform {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  // Mono samples at sampleRate Hz (typical: 22050 or 44100). A rate <= 0 gives an empty clip.
  static AudioClipPtr fromSamples(std::string name, std::vector<float> mono, int sampleRate);
  // A clip with a length and no samples (placeholders; the headless engine needs only the length).
  static AudioClipPtr silent(std::string name, double seconds);
  // frameCount mono samples at sampleRate Hz that `make` returns when they are first read:
  // a headless session, which plays nothing, never pays for them. `make` must return exactly
  // frameCount samples and be safe to call from whichever thread reads them first.
  static AudioClipPtr deferred(std::string name, size_t frameCount, int sampleRate,
                               std::function<std::vector<float>()> make);

  // A clip whose sound is made as it plays; `seconds` is how long it runs before it repeats
  // (what the headless clock counts). It has no samples.
  static AudioClipPtr streamed(std::string name, double seconds, std::shared_ptr<AudioStream> stream);

  const std::string& name() const { return name_; }
  double duration() const { return duration_; }  // seconds
  bool hasSamples() const { return make_ ? frameCount_ > 0 : !samples_.empty(); }
  const std::vector<float>& samples() const;
  int sampleRate() const { return sampleRate_; }  // 0 without samples
  // The stream of a streamed clip, else nullptr.
  const std::shared_ptr<AudioStream>& stream() const { return stream_; }

 private:
  AudioClip(std::string name, double duration, std::vector<float> samples, int sampleRate);
  std::string name_;
  double duration_;
  mutable std::vector<float> samples_;
  int sampleRate_;
  // Set for a deferred clip: what makes samples_ once.
  size_t frameCount_ = 0;
  std::function<std::vector<float>()> make_;
  mutable std::once_flag made_;
  std::shared_ptr<AudioStream> stream_;
};

// Main thread only. Adding a clip under a name that exists replaces it.
class AudioClips {
 public:
  static void add(AudioClipPtr clip);
  static AudioClipPtr find(std::string_view name);  // nullptr when absent
  static void clear();
};

}  // namespace platform
