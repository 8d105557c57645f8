#pragma once
// What the engine asks of the device's sound and touch feedback, and the headless stand-in
// that plays nothing and writes down what it heard.
//
// A voice is one AudioSource: it plays its own clip (restartable, loopable) and any number of
// one-shots mixed over it. Volumes passed in are the source's own (mute already applied, 0..1);
// the master volume and pause apply on top, inside the backend.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace platform {

using VoiceId = uint32_t;

struct PlayRequest {
  VoiceId voice = 0;
  AudioClipPtr clip;
  float volume = 1;        // the source's volume (times the one-shot's scale), 0 when muted
  bool loop = false;       // never for a one-shot
  bool oneShot = false;
  std::string_view source; // the source's object name (transient: for logs)
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts the voice's own clip from the beginning (replacing what it played), or mixes a
  // one-shot over it.
  virtual void play(const PlayRequest& request) = 0;
  // Ends the voice's clip and its one-shots.
  virtual void stop(VoiceId voice) = 0;
  // The source is gone: stop it and drop what is kept for it.
  virtual void release(VoiceId voice) = 0;
  virtual void setVolume(VoiceId voice, float volume) = 0;
  virtual void setLoop(VoiceId voice, bool loop) = 0;
  // Whether the voice's own clip still plays (one-shots do not count).
  virtual bool isPlaying(VoiceId voice) const = 0;
  virtual void setMasterVolume(float volume) = 0;  // 0..1
  virtual void setPaused(bool paused) = 0;         // every voice holds its place while paused
  // Once per frame (step 1) with the real (unscaled) seconds since the last frame; also with 0
  // when the backend is installed, so it knows the frame from the start.
  virtual void advance(float unscaledSeconds, uint64_t frame) = 0;

  // The device's standard short vibration.
  virtual void vibrate() = 0;
  // One light haptic tick (a key press); returns whether the device performed it.
  virtual bool hapticTick() = 0;
};

// --- headless ------------------------------------------------------------------------------

struct AudioPlay {
  std::string clip;
  std::string source;
  float volume = 1;
  bool oneShot = false;
  bool loop = false;
  uint64_t frame = 0;
};

enum class HapticKind { Vibration, Tick };

struct HapticEvent {
  HapticKind kind;
  uint64_t frame;
};

// What the headless backend heard. The counts cover everything since the last clear(); the
// lists keep only the latest events (at least kKept of each, oldest first), so that a long
// headless session does not grow with every sound it plays.
struct AudioLog {
  static constexpr size_t kKept = 256;
  std::vector<AudioPlay> plays;
  std::vector<HapticEvent> haptics;
  int playsOf(std::string_view clip) const;
  int hapticsOf(HapticKind kind) const;
  void add(AudioPlay play);
  void add(HapticEvent haptic);
  void clear();

 private:
  std::map<std::string, int, std::less<>> playCounts_;
  int hapticCounts_[2] = {0, 0};
};

// No sound. Keeps each voice's position so that a clip ends after its length in real time.
class HeadlessAudio final : public AudioBackend {
 public:
  void play(const PlayRequest& request) override;
  void stop(VoiceId voice) override;
  void release(VoiceId voice) override { voices_.erase(voice); }
  void setVolume(VoiceId voice, float volume) override;
  void setLoop(VoiceId voice, bool loop) override;
  bool isPlaying(VoiceId voice) const override;
  void setMasterVolume(float volume) override { masterVolume_ = volume; }
  void setPaused(bool paused) override { paused_ = paused; }
  void advance(float unscaledSeconds, uint64_t frame) override;
  void vibrate() override;
  bool hapticTick() override;

  AudioLog& log() { return log_; }
  const AudioLog& log() const { return log_; }
  float masterVolume() const { return masterVolume_; }
  bool paused() const { return paused_; }
  float voiceVolume(VoiceId voice) const;  // 0 when the voice is unknown
  double position(VoiceId voice) const;    // seconds into the voice's clip; 0 when unknown
  size_t voiceCount() const { return voices_.size(); }  // sources that played and still exist
  // What hapticTick answers (a device may decline); the tick is logged either way.
  void setHapticTickPerformed(bool performed) { tickPerformed_ = performed; }

 private:
  struct Voice {
    AudioClipPtr clip;
    double position = 0;  // seconds into the clip
    float volume = 1;
    bool loop = false;
    bool playing = false;
  };
  std::unordered_map<VoiceId, Voice> voices_;
  AudioLog log_;
  uint64_t frame_ = 0;
  float masterVolume_ = 1;
  bool paused_ = false;
  bool tickPerformed_ = true;
};

}  // namespace platform
