#pragma once
// The desktop's sound (SDL2_mixer) and touch feedback (controller rumble).
//
// Each voice's own clip plays on a channel kept for that voice; one-shots take any free
// channel of the rest and are mixed over it. Clip lengths, positions, pause and "is it still
// playing" are kept by a HeadlessAudio beside the mixer, so a machine without a sound device
// runs the same game, silently.
//
// A streamed clip (a long piece of music made as it plays) is pulled through the mixer's music
// hook, under the channels; one plays at a time. Everything is mixed 6 dB down and brought back
// up through a limiter after the mix, so an effect over the loudest bar of music never clips.

#include <array>
#include <atomic>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/limiter.h"

struct Mix_Chunk;

namespace platform {

class Controllers;

class MixerAudio final : public AudioBackend {
 public:
  // Opens the default sound device; without one the backend stays silent (one log line).
  // `controllers` (may be null) must outlive the backend.
  explicit MixerAudio(Controllers* controllers);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  bool hasDevice() const { return device_; }

  // The sound device went away (headphones pulled out, the output switched): the default
  // device is opened again and each voice's clip goes on from where it was (a looping one
  // then loops from its start as before); one-shots under way are dropped. Without a device
  // the game plays on silently, with one log line. Returns whether a device is open after.
  bool reopenDevice();
  // SDL's audio device events: a removed output device is ours (nothing else here opens
  // one); a device added while we have none is tried.
  void deviceRemoved(bool capture);
  void deviceAdded(bool capture);

  void play(const PlayRequest& request) override;
  void stop(VoiceId voice) override;
  void release(VoiceId voice) override;
  void setVolume(VoiceId voice, float volume) override;
  void setLoop(VoiceId voice, bool loop) override;
  bool isPlaying(VoiceId voice) const override { return clock_.isPlaying(voice); }
  void setMasterVolume(float volume) override;
  void setPaused(bool paused) override;
  // The window is minimised: silent and holding its place like a paused phone app, apart
  // from the game's own pause (either one holds the sound).
  void setSuspended(bool suspended);
  void advance(float unscaledSeconds, uint64_t frame) override;
  void vibrate() override;
  bool hapticTick() override;

  // The mixer channel playing the voice's own clip, or -1 (tests).
  int channelOf(VoiceId voice) const;

  // The voice whose streamed clip plays now, or 0 (tests).
  VoiceId streamVoice() const { return streamVoice_; }
  bool streamHeld() const { return streamHeld_.load(); }  // the track waits (pause, minimised)

  static constexpr int kVoiceChannels = 8;   // voices with a clip of their own
  static constexpr int kChannels = 32;       // the rest serve one-shots

 private:
  struct Chunk;
  struct Voice {
    int channel = -1;
    AudioClipPtr clip;
    bool loop = false;
    Mix_Chunk* rest = nullptr;  // the part of the clip left when the device was reopened
  };
  bool openDevice();
  void closeDevice();
  void dropRest(Voice& v);
  void playRest(VoiceId id, Voice& v);

  Chunk* chunkFor(const AudioClipPtr& clip);
  int channelFor(VoiceId voice);
  void haltOneShots(VoiceId voice);
  static int mixVolume(float volume);
  bool held() const { return paused_ || suspended_; }
  void applyHold();
  void startStream(VoiceId voice, const AudioClipPtr& clip, float volume);
  void stopStream();
  void hookStream();
  static void pullStream(void* self, unsigned char* bytes, int length);
  static void limitMix(void* self, unsigned char* bytes, int length);

  Controllers* controllers_;
  bool device_ = false;
  bool subsystem_ = false;
  bool paused_ = false;
  bool suspended_ = false;
  HeadlessAudio clock_;
  std::unordered_map<VoiceId, Voice> voices_;
  std::unordered_map<const AudioClip*, std::unique_ptr<Chunk>> chunks_;
  std::array<VoiceId, kChannels> oneShotOwner_{};  // 0: none
  std::array<bool, kVoiceChannels> channelTaken_{};
  // The streamed clip: what the audio thread reads is set while it is unhooked, apart from
  // the levels, which it reads as they change.
  AudioClipPtr streamClip_;
  VoiceId streamVoice_ = 0;
  int streamRate_ = 0, streamChannels_ = 2;
  unsigned short streamFormat_ = 0;
  std::vector<float> streamBuffer_;
  std::atomic<float> streamVolume_{1}, streamMaster_{1};
  std::atomic<bool> streamHeld_{false};
  Limiter limiter_;  // the audio thread's
};

}  // namespace platform
