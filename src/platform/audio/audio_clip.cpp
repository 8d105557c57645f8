#include "platform/audio/audio_clip.h"

#include <cmath>
#include <map>

#include "platform/core/log.h"

namespace platform {

namespace {
std::map<std::string, AudioClipPtr, std::less<>>& library() {
  static std::map<std::string, AudioClipPtr, std::less<>> clips;
  return clips;
}
}  // namespace

AudioClip::AudioClip(std::string name, double duration, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), duration_(duration), samples_(std::move(samples)), sampleRate_(sampleRate) {}

AudioClipPtr AudioClip::fromSamples(std::string name, std::vector<float> mono, int sampleRate) {
  if (sampleRate <= 0) {
    Log::error("audio clip \"" + name + "\": sample rate must be positive, got " + std::to_string(sampleRate));
    return AudioClipPtr(new AudioClip(std::move(name), 0.0, {}, 0));
  }
  double duration = static_cast<double>(mono.size()) / sampleRate;
  return AudioClipPtr(new AudioClip(std::move(name), duration, std::move(mono), sampleRate));
}

AudioClipPtr AudioClip::silent(std::string name, double seconds) {
  if (!(seconds >= 0) || !std::isfinite(seconds)) seconds = 0;
  return AudioClipPtr(new AudioClip(std::move(name), seconds, {}, 0));
}

AudioClipPtr AudioClip::deferred(std::string name, size_t frameCount, int sampleRate,
                                 std::function<std::vector<float>()> make) {
  if (sampleRate <= 0 || frameCount == 0 || !make) return fromSamples(std::move(name), make ? make() : std::vector<float>{}, sampleRate);
  auto* clip = new AudioClip(std::move(name), static_cast<double>(frameCount) / sampleRate, {}, sampleRate);
  clip->frameCount_ = frameCount;
  clip->make_ = std::move(make);
  return AudioClipPtr(clip);
}

AudioClipPtr AudioClip::streamed(std::string name, double seconds, std::shared_ptr<AudioStream> stream) {
  if (!(seconds >= 0) || !std::isfinite(seconds)) seconds = 0;
  auto* clip = new AudioClip(std::move(name), seconds, {}, 0);
  clip->stream_ = std::move(stream);
  return AudioClipPtr(clip);
}

const std::vector<float>& AudioClip::samples() const {
  if (make_) std::call_once(made_, [this] { samples_ = make_(); });
  return samples_;
}

void AudioClips::add(AudioClipPtr clip) {
  if (!clip) return;
  std::string name = clip->name();
  library()[std::move(name)] = std::move(clip);
}

AudioClipPtr AudioClips::find(std::string_view name) {
  auto& clips = library();
  auto it = clips.find(name);
  return it == clips.end() ? nullptr : it->second;
}

void AudioClips::clear() { library().clear(); }

}  // namespace platform
