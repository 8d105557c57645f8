#include <cmath>
#include <cstddef>
#include <utility>

#include "platform/audio/audio_backend.h"

namespace platform {

namespace {
constexpr double kTimeEpsilon = 1e-6;  // absorbs float drift in summed frame times
}

namespace {
// Keeps the latest kKept entries and at most twice that: the front half goes in one move.
template <class T>
void keepLatest(std::vector<T>& list, T entry) {
  if (list.size() >= 2 * AudioLog::kKept) list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(AudioLog::kKept));
  list.push_back(std::move(entry));
}
}  // namespace

int AudioLog::playsOf(std::string_view clip) const {
  auto it = playCounts_.find(clip);
  return it == playCounts_.end() ? 0 : it->second;
}

int AudioLog::hapticsOf(HapticKind kind) const { return hapticCounts_[static_cast<int>(kind)]; }

void AudioLog::add(AudioPlay play) {
  auto it = playCounts_.find(play.clip);
  if (it == playCounts_.end()) it = playCounts_.emplace(play.clip, 0).first;
  ++it->second;
  keepLatest(plays, std::move(play));
}

void AudioLog::add(HapticEvent haptic) {
  ++hapticCounts_[static_cast<int>(haptic.kind)];
  keepLatest(haptics, haptic);
}

void AudioLog::clear() {
  plays.clear();
  haptics.clear();
  playCounts_.clear();
  hapticCounts_[0] = hapticCounts_[1] = 0;
}

void HeadlessAudio::play(const PlayRequest& r) {
  if (!r.clip) return;
  log_.add(AudioPlay{r.clip->name(), std::string(r.source), r.volume, r.oneShot, r.loop, frame_});
  if (r.oneShot) return;  // mixed over the voice; its own clip and position are untouched
  Voice& v = voices_[r.voice];
  v.clip = r.clip;
  v.position = 0;
  v.volume = r.volume;
  v.loop = r.loop;
  v.playing = true;
}

void HeadlessAudio::stop(VoiceId voice) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.playing = false;
}

void HeadlessAudio::setVolume(VoiceId voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void HeadlessAudio::setLoop(VoiceId voice, bool loop) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.loop = loop;
}

bool HeadlessAudio::isPlaying(VoiceId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end() || !it->second.playing) return false;
  const Voice& v = it->second;
  return v.loop || v.position + kTimeEpsilon < v.clip->duration();
}

double HeadlessAudio::position(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.0 : it->second.position;
}

float HeadlessAudio::voiceVolume(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.0f : it->second.volume;
}

void HeadlessAudio::advance(float unscaledSeconds, uint64_t frame) {
  frame_ = frame;
  if (paused_) return;
  for (auto& [id, v] : voices_) {
    if (!v.playing) continue;
    v.position += unscaledSeconds;
    double length = v.clip->duration();
    if (v.loop) {
      if (length > 0) v.position = std::fmod(v.position, length);
    } else if (v.position + kTimeEpsilon >= length) {
      v.playing = false;
    }
  }
}

void HeadlessAudio::vibrate() { log_.add(HapticEvent{HapticKind::Vibration, frame_}); }

bool HeadlessAudio::hapticTick() {
  log_.add(HapticEvent{HapticKind::Tick, frame_});
  return tickPerformed_;
}

}  // namespace platform
