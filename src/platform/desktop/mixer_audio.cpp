#include "platform/desktop/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/log.h"
#include "platform/desktop/controllers.h"
#include "platform/services/log_file.h"

namespace platform {

namespace {
constexpr int kRate = 44100;
constexpr float kHeadroom = 0.5f;  // every clip and the stream are mixed this far down
constexpr int kBufferFrames = 1024;  // ~23 ms: short enough for a pickup to feel immediate
// The phone's standard vibration is a firm half second; the tick a light touch.
constexpr float kVibrateLow = 0.6f, kVibrateHigh = 0.9f;
constexpr uint32_t kVibrateMs = 400;
constexpr float kTickLow = 0.0f, kTickHigh = 0.35f;
constexpr uint32_t kTickMs = 25;
// libasound writes its own complaints to stderr when there is no sound card; SDL's error
// says the same in one line, which is the one we log.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

// SDL_mixer marks a held channel with SDL_GetTicks() and reads a mark of 0 as "not held", so
// a pause made while the count reads 0 (SDL's first millisecond, and each 49.7-day wrap) is
// lost and the channel sounds on. The mark is taken between the two reads here: a count that
// did not wrap between them left a mark above 0.
void holdChannel(int channel) {
  for (;;) {
    const Uint32 before = SDL_GetTicks();
    if (before == 0) continue;  // for at most a millisecond
    Mix_Pause(channel);
    if (SDL_GetTicks() >= before) return;
  }
}

void silenceAlsaErrors() {
  static bool done = false;
  if (done) return;
  done = true;
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NODELETE);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(quietAlsa);
}

}  // namespace

// A clip converted to the device's format once; the mixer reads the bytes we keep.
struct MixerAudio::Chunk {
  AudioClipPtr clip;  // keeps the key alive
  std::unique_ptr<Uint8[]> bytes;
  Mix_Chunk* chunk = nullptr;
  ~Chunk() {
    if (chunk) Mix_FreeChunk(chunk);  // halts any channel still playing it
  }
};

MixerAudio::MixerAudio(Controllers* controllers) : controllers_(controllers) {
  silenceAlsaErrors();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::warning(std::string("audio: no sound device (") + SDL_GetError() + "); playing silently");
    return;
  }
  subsystem_ = true;
  if (!openDevice()) Log::warning(std::string("audio: no sound device (") + Mix_GetError() + "); playing silently");
}

MixerAudio::~MixerAudio() {
  closeDevice();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::openDevice() {
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) return false;
  device_ = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  noteInLogFile(std::string("audio driver: ") + (driver ? driver : "unknown"));
  int rate = kRate, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  limiter_.prepare(rate);
  Mix_SetPostMix(&MixerAudio::limitMix, this);
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(kVoiceChannels);  // one-shots never take a voice's channel
  oneShotOwner_.fill(0);
  Mix_MasterVolume(mixVolume(clock_.masterVolume()));
  applyHold();
  if (streamClip_) hookStream();
  return true;
}

void MixerAudio::closeDevice() {
  if (!device_) return;
  Mix_HookMusic(nullptr, nullptr);
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);
  for (auto& [id, v] : voices_) dropRest(v);
  chunks_.clear();  // in the old device's format
  Mix_CloseAudio();
  device_ = false;
}

bool MixerAudio::reopenDevice() {
  if (!subsystem_) return false;
  const bool had = device_;
  closeDevice();
  if (!openDevice()) {
    if (had) Log::warning(std::string("audio: sound device lost (") + Mix_GetError() + "); playing silently");
    return false;
  }
  Log::line(had ? "audio: sound device reopened" : "audio: sound device found");
  for (auto& [id, v] : voices_) playRest(id, v);
  return true;
}

void MixerAudio::deviceRemoved(bool capture) {
  if (!capture && device_) reopenDevice();
}

void MixerAudio::deviceAdded(bool capture) {
  if (!capture && !device_ && subsystem_) reopenDevice();
}

void MixerAudio::dropRest(Voice& v) {
  if (!v.rest) return;
  if (v.channel >= 0) Mix_HaltChannel(v.channel);
  Mix_FreeChunk(v.rest);  // the bytes are the clip's chunk's: only the header is ours
  v.rest = nullptr;
}

// The voice's clip from its place on the clock to the end; a looping clip is started whole
// again by advance() once this part has played.
void MixerAudio::playRest(VoiceId id, Voice& v) {
  if (!v.clip || !clock_.isPlaying(id)) return;
  if (v.channel < 0 && channelFor(id) < 0) return;  // started while there was no device
  Chunk* chunk = chunkFor(v.clip);
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!chunk || !Mix_QuerySpec(&rate, &format, &channels)) return;
  const Uint32 frameBytes = static_cast<Uint32>(channels) * (SDL_AUDIO_BITSIZE(format) / 8);
  const Uint32 frames = chunk->chunk->alen / std::max<Uint32>(frameBytes, 1);
  const auto at = static_cast<Uint32>(std::clamp(clock_.position(id) * rate, 0.0, static_cast<double>(frames)));
  Mix_Volume(v.channel, mixVolume(clock_.voiceVolume(id)));
  if (at == 0 || at >= frames) {
    Mix_PlayChannel(v.channel, chunk->chunk, v.loop ? -1 : 0);
  } else {
    v.rest = Mix_QuickLoad_RAW(chunk->chunk->abuf + at * frameBytes, (frames - at) * frameBytes);
    if (v.rest) Mix_PlayChannel(v.channel, v.rest, 0);
  }
  if (held()) holdChannel(v.channel);
}

int MixerAudio::mixVolume(float volume) {
  return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

MixerAudio::Chunk* MixerAudio::chunkFor(const AudioClipPtr& clip) {
  if (!clip->hasSamples()) return nullptr;
  if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.get();
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&rate, &format, &channels)) return nullptr;
  const auto& samples = clip->samples();
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip->sampleRate(), format, static_cast<Uint8>(channels), rate) < 0) {
    Log::warning("audio: cannot convert clip \"" + clip->name() + "\": " + SDL_GetError());
    return nullptr;
  }
  cvt.len = static_cast<int>(samples.size() * sizeof(float));
  auto bytes = std::make_unique<Uint8[]>(static_cast<size_t>(cvt.len) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
  for (size_t i = 0; i < samples.size(); ++i) {
    const float v = samples[i] * kHeadroom;
    std::memcpy(bytes.get() + i * sizeof v, &v, sizeof v);
  }
  cvt.buf = bytes.get();
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    Log::warning("audio: cannot convert clip \"" + clip->name() + "\": " + SDL_GetError());
    return nullptr;
  }
  Uint32 length = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len);
  // The conversion needs room for its widest step (len_mult); the sound keeps only its own
  // bytes, which halves what the long music loop holds for the whole session.
  if (static_cast<size_t>(length) < static_cast<size_t>(cvt.len) * static_cast<size_t>(std::max(cvt.len_mult, 1))) {
    auto exact = std::make_unique<Uint8[]>(length);
    std::memcpy(exact.get(), bytes.get(), length);
    bytes = std::move(exact);
  }
  auto entry = std::make_unique<Chunk>();
  entry->clip = clip;
  entry->chunk = Mix_QuickLoad_RAW(bytes.get(), length);
  entry->bytes = std::move(bytes);
  if (!entry->chunk) return nullptr;
  return chunks_.emplace(clip.get(), std::move(entry)).first->second.get();
}

int MixerAudio::channelFor(VoiceId voice) {
  Voice& v = voices_[voice];
  if (v.channel >= 0) return v.channel;
  for (int c = 0; c < kVoiceChannels; ++c)
    if (!channelTaken_[c]) {
      channelTaken_[c] = true;
      v.channel = c;
      return c;
    }
  return -1;  // more voices than kept channels: the clip is timed but not heard
}

int MixerAudio::channelOf(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? -1 : it->second.channel;
}

void MixerAudio::haltOneShots(VoiceId voice) {
  for (int c = kVoiceChannels; c < kChannels; ++c)
    if (oneShotOwner_[c] == voice) {
      Mix_HaltChannel(c);
      oneShotOwner_[c] = 0;
    }
}

void MixerAudio::startStream(VoiceId voice, const AudioClipPtr& clip, float volume) {
  if (streamClip_ && device_) Mix_HookMusic(nullptr, nullptr);  // the audio thread lets go of it
  streamClip_ = clip;
  streamVoice_ = voice;
  streamVolume_.store(volume);
  streamRate_ = 0;  // prepared afresh: the track starts from its top
  if (device_) hookStream();
}

void MixerAudio::stopStream() {
  if (!streamClip_) return;
  if (device_) Mix_HookMusic(nullptr, nullptr);
  streamClip_ = nullptr;
  streamVoice_ = 0;
}

void MixerAudio::hookStream() {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!streamClip_ || !Mix_QuerySpec(&rate, &format, &channels)) return;
  if (rate != streamRate_) streamClip_->stream()->prepare(rate);
  streamRate_ = rate;
  streamFormat_ = format;
  streamChannels_ = channels;
  streamBuffer_.assign(2 * 4096, 0.0f);
  Mix_HookMusic(&MixerAudio::pullStream, this);
}

// The audio thread: the stream's frames in the device's format, at the voice's level.
void MixerAudio::pullStream(void* self, unsigned char* bytes, int length) {
  auto* m = static_cast<MixerAudio*>(self);
  const int sampleBytes = SDL_AUDIO_BITSIZE(m->streamFormat_) / 8;
  const bool s16 = m->streamFormat_ == AUDIO_S16SYS, f32 = m->streamFormat_ == AUDIO_F32SYS;
  const int frameBytes = sampleBytes * m->streamChannels_;
  if (m->streamHeld_.load() || (!s16 && !f32) || frameBytes <= 0 || !m->streamClip_) {
    std::memset(bytes, 0, static_cast<size_t>(std::max(length, 0)));  // held: the track waits
    return;
  }
  const float gain = m->streamVolume_.load() * m->streamMaster_.load() * kHeadroom;
  AudioStream& stream = *m->streamClip_->stream();
  size_t frames = static_cast<size_t>(length / frameBytes);
  const size_t room = m->streamBuffer_.size() / 2;
  while (frames > 0) {
    const size_t n = std::min(frames, room);
    float* buffer = m->streamBuffer_.data();
    stream.render(buffer, n);
    for (size_t i = 0; i < n; ++i) {
      const float lr[2] = {buffer[2 * i] * gain, buffer[2 * i + 1] * gain};
      for (int c = 0; c < m->streamChannels_; ++c) {
        const float v = m->streamChannels_ == 1 ? 0.5f * (lr[0] + lr[1]) : c < 2 ? lr[c] : 0.0f;
        if (s16) {
          const auto pcm = static_cast<Sint16>(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
          std::memcpy(bytes, &pcm, sizeof pcm);
        } else {
          std::memcpy(bytes, &v, sizeof v);
        }
        bytes += sampleBytes;
      }
    }
    frames -= n;
  }
}

// The audio thread, after the mix: back up by the headroom, through the limiter.
void MixerAudio::limitMix(void* self, unsigned char* bytes, int length) {
  auto* m = static_cast<MixerAudio*>(self);
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&rate, &format, &channels) || channels < 1 || length <= 0) return;
  const float up = 1.0f / kHeadroom;
  if (format == AUDIO_S16SYS) {
    const size_t frames = static_cast<size_t>(length) / (2 * static_cast<size_t>(channels));
    for (size_t f = 0; f < frames; ++f) {
      Uint8* at = bytes + f * 2 * static_cast<size_t>(channels);
      Sint16 pcm[2] = {0, 0};
      std::memcpy(&pcm[0], at, 2);
      std::memcpy(&pcm[1], at + (channels > 1 ? 2 : 0), 2);
      float l = static_cast<float>(pcm[0]) / 32768.0f * up, r = static_cast<float>(pcm[1]) / 32768.0f * up;
      m->limiter_.process(l, r);
      pcm[0] = static_cast<Sint16>(std::lrint(l * 32767.0f));
      pcm[1] = static_cast<Sint16>(std::lrint(r * 32767.0f));
      std::memcpy(at, &pcm[0], 2);
      if (channels > 1) std::memcpy(at + 2, &pcm[1], 2);
    }
  } else if (format == AUDIO_F32SYS) {
    const size_t frames = static_cast<size_t>(length) / (4 * static_cast<size_t>(channels));
    for (size_t f = 0; f < frames; ++f) {
      Uint8* at = bytes + f * 4 * static_cast<size_t>(channels);
      float l = 0, r = 0;
      std::memcpy(&l, at, 4);
      std::memcpy(&r, at + (channels > 1 ? 4 : 0), 4);
      l *= up;
      r *= up;
      m->limiter_.process(l, r);
      std::memcpy(at, &l, 4);
      if (channels > 1) std::memcpy(at + 4, &r, 4);
    }
  }
}

void MixerAudio::play(const PlayRequest& r) {
  clock_.play(r);
  if (!r.clip) return;
  if (!r.oneShot && r.clip->stream()) {
    if (int c = channelOf(r.voice); c >= 0 && device_) {
      Mix_HaltChannel(c);
      dropRest(voices_[r.voice]);
    }
    voices_[r.voice].clip = nullptr;
    startStream(r.voice, r.clip, r.volume);
    return;
  }
  if (r.oneShot && r.clip->stream()) return;  // a stream never plays as a one-shot
  if (!r.oneShot && r.voice == streamVoice_) stopStream();
  if (!r.oneShot) {
    Voice& v = voices_[r.voice];
    v.clip = r.clip;
    v.loop = r.loop;
  }
  if (!device_) return;
  Chunk* chunk = chunkFor(r.clip);
  if (r.oneShot) {
    if (!chunk) return;
    int c = Mix_PlayChannel(-1, chunk->chunk, 0);
    if (c < 0) return;  // every channel busy: this effect is dropped
    oneShotOwner_[c] = r.voice;
    Mix_Volume(c, mixVolume(r.volume));
    if (held()) holdChannel(c);
    return;
  }
  int c = channelFor(r.voice);
  if (c < 0) return;
  Mix_HaltChannel(c);
  dropRest(voices_[r.voice]);
  if (!chunk) return;
  Mix_Volume(c, mixVolume(r.volume));
  Mix_PlayChannel(c, chunk->chunk, r.loop ? -1 : 0);
  if (held()) holdChannel(c);
}

void MixerAudio::stop(VoiceId voice) {
  clock_.stop(voice);
  if (voice == streamVoice_) stopStream();
  if (!device_) return;
  if (int c = channelOf(voice); c >= 0) Mix_HaltChannel(c);
  if (auto it = voices_.find(voice); it != voices_.end()) dropRest(it->second);
  haltOneShots(voice);
}

void MixerAudio::release(VoiceId voice) {
  stop(voice);
  clock_.release(voice);
  if (auto it = voices_.find(voice); it != voices_.end()) {
    if (it->second.channel >= 0) channelTaken_[it->second.channel] = false;
    voices_.erase(it);
  }
}

void MixerAudio::setVolume(VoiceId voice, float volume) {
  clock_.setVolume(voice, volume);
  if (voice == streamVoice_) streamVolume_.store(std::clamp(volume, 0.0f, 1.0f));
  if (!device_) return;
  if (int c = channelOf(voice); c >= 0) Mix_Volume(c, mixVolume(volume));
}

void MixerAudio::setLoop(VoiceId voice, bool loop) {
  clock_.setLoop(voice, loop);
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.loop = loop;
}

void MixerAudio::setMasterVolume(float volume) {
  clock_.setMasterVolume(volume);
  streamMaster_.store(std::clamp(volume, 0.0f, 1.0f));
  if (device_) Mix_MasterVolume(mixVolume(volume));
}

void MixerAudio::setPaused(bool paused) {
  paused_ = paused;
  applyHold();
}

void MixerAudio::setSuspended(bool suspended) {
  suspended_ = suspended;
  applyHold();
}

void MixerAudio::applyHold() {
  clock_.setPaused(held());
  streamHeld_.store(held());
  if (!device_) return;
  if (held()) holdChannel(-1);
  else Mix_Resume(-1);
}

void MixerAudio::advance(float unscaledSeconds, uint64_t frame) {
  clock_.advance(unscaledSeconds, frame);
  clock_.log().clear();  // the clock only keeps time here; its log would grow all session
  if (streamVoice_ != 0 && !clock_.isPlaying(streamVoice_)) stopStream();  // a stream that does not loop ends
  if (!device_ || held()) return;
  // The mixer cannot change a playing channel's loop count: follow the clock at frame steps.
  for (auto& [id, v] : voices_) {
    if (v.channel < 0) continue;
    bool wanted = clock_.isPlaying(id);
    bool sounding = Mix_Playing(v.channel) != 0;
    if (!wanted && sounding) {
      Mix_HaltChannel(v.channel);
      dropRest(v);
    } else if (wanted && !sounding && v.loop && v.clip) {
      dropRest(v);
      if (Chunk* chunk = chunkFor(v.clip)) Mix_PlayChannel(v.channel, chunk->chunk, -1);
    } else if (!sounding) {
      dropRest(v);
    }
  }
}

void MixerAudio::vibrate() {
  if (controllers_) controllers_->rumble(kVibrateLow, kVibrateHigh, kVibrateMs);
}

bool MixerAudio::hapticTick() { return controllers_ && controllers_->rumble(kTickLow, kTickHigh, kTickMs); }

}  // namespace platform
