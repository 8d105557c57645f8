// Sound through SDL2_mixer on SDL's dummy sound driver: voices keep a channel of their own,
// one-shots mix over them, the mixer follows the clip's length, loop and pause, and a machine
// without a sound device plays silently.

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "desktop_fixture.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"
#include "platform/desktop/mixer_audio.h"
#include "tick_count.h"

namespace velmora::test {
namespace {

using platform::AudioClip;
using platform::AudioClipPtr;
using platform::MixerAudio;
using platform::PlayRequest;

// Plays generated tones through MixerAudio and compares two views of each voice: what the object
// reports, and what SDL_mixer's channels are doing. Time is passed in by hand through advance() in
// steps of 1/60 s, so clips end without real waiting. Requests come from two small builders, one
// for a voice's own clip and one for sounds laid over it. Tests that read the log register a sink
// that writes into a local vector, and remove it before that vector goes.
AudioClipPtr Tone(const char* name, double seconds, int rate = 22050) {
  std::vector<float> samples(static_cast<size_t>(seconds * rate));
  // The sign flips every 20 samples, a square wave with a period of 40: about 551 Hz at the
  // default rate.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 20) % 2 ? 0.2f : -0.2f;
  return AudioClip::fromSamples(name, std::move(samples), rate);
}

PlayRequest Own(platform::VoiceId voice, AudioClipPtr clip, bool loop = false) {
  PlayRequest r;
  r.voice = voice;
  r.clip = std::move(clip);
  r.loop = loop;
  return r;
}

// Keeps the voice's id, so stop() on that voice ends its one-shots along with its clip.
PlayRequest OneShot(platform::VoiceId voice, AudioClipPtr clip) {
  PlayRequest r = Own(voice, std::move(clip));
  r.oneShot = true;
  return r;
}

struct Mixer : ::testing::Test {
  ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
  MixerAudio audio{nullptr};
  AudioClipPtr music = Tone("music", 0.5);
  AudioClipPtr click = Tone("click", 0.1);
  // The dummy device plays in real time: a one-shot counted while it plays is longer than
  // any test, however slow the machine.
  AudioClipPtr chime = Tone("chime", 10, 8000);

  void SetUp() override { ASSERT_TRUE(audio.hasDevice()) << SDL_GetError(); }
  bool sounding(platform::VoiceId v) const {
    // A voice without a channel gives -1, and Mix_Playing(-1) counts the playing channels of the
    // whole mixer, so the sign has to be tested first.
    int c = audio.channelOf(v);
    return c >= 0 && Mix_Playing(c);
  }
};

TEST_F(Mixer, VoiceClipAndOneShotsPlayAndStopTogether) {
  audio.play(Own(1, music, true));
  ASSERT_GE(audio.channelOf(1), 0);
  EXPECT_LT(audio.channelOf(1), MixerAudio::kVoiceChannels);
  EXPECT_TRUE(sounding(1));
  EXPECT_TRUE(audio.isPlaying(1));
  audio.play(OneShot(1, chime));
  audio.play(OneShot(1, chime));
  EXPECT_EQ(Mix_Playing(-1), 3);
  EXPECT_TRUE(audio.isPlaying(1)) << "a one-shot does not replace the voice's clip";

  audio.stop(1);
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_FALSE(audio.isPlaying(1));
}

// A stream that counts how it was started (the audio thread may render it meanwhile).
struct CountingStream final : platform::AudioStream {
  std::atomic<int> prepared{0}, rate{0};
  void prepare(int sampleRate) override {
    ++prepared;
    rate = sampleRate;
  }
  void render(float* stereo, size_t frames) override { std::fill(stereo, stereo + 2 * frames, 0.1f); }
};

TEST_F(Mixer, AStreamedClipPlaysThroughTheMusicHookOneAtATime) {
  auto first = std::make_shared<CountingStream>(), second = std::make_shared<CountingStream>();
  AudioClipPtr a = AudioClip::streamed("a", 90, first), b = AudioClip::streamed("b", 90, second);
  audio.play(Own(1, a, true));
  EXPECT_EQ(Mix_GetMusicHookData(), &audio);
  EXPECT_EQ(audio.streamVoice(), 1u);
  EXPECT_EQ(first->prepared, 1) << "started from its top";
  EXPECT_EQ(first->rate, 44100) << "at the device's rate";
  EXPECT_EQ(audio.channelOf(1), -1) << "no channel of its own";
  audio.play(OneShot(1, b));
  EXPECT_EQ(second->prepared, 0) << "a stream never plays as a one-shot";
  audio.play(Own(2, b, true));
  EXPECT_EQ(audio.streamVoice(), 2u) << "the newer stream replaces it";
  EXPECT_EQ(second->prepared, 1);
  audio.stop(1);
  EXPECT_EQ(audio.streamVoice(), 2u) << "stopping the old voice leaves the new stream alone";
  audio.setPaused(true);
  EXPECT_TRUE(audio.streamHeld());
  audio.setPaused(false);
  audio.play(Own(2, music, true));
  EXPECT_EQ(audio.streamVoice(), 0u) << "a plain clip on the voice ends its stream";
  EXPECT_EQ(Mix_GetMusicHookData(), nullptr);
  EXPECT_TRUE(sounding(2));
}

TEST_F(Mixer, FollowsTheClipsLengthAndLoopAtFrameSteps) {
  audio.play(Own(1, music, /*loop=*/false));
  audio.play(Own(2, music, /*loop=*/true));
  // The clip lasts 0.5 s, so voice 1 is over while voice 2 is about 0.17 s into its second turn.
  for (int i = 0; i < 40; ++i) audio.advance(1.0f / 60, static_cast<uint64_t>(i));  // 0.67 s
  EXPECT_FALSE(audio.isPlaying(1));
  EXPECT_FALSE(sounding(1));
  EXPECT_TRUE(audio.isPlaying(2));
  EXPECT_TRUE(sounding(2));

  // A loop switched off ends at the end of the turn it is in.
  audio.setLoop(2, false);
  // The clock goes from 0.67 s to 1.33 s and passes the end of the second turn at 1.0 s.
  for (int i = 0; i < 40; ++i) audio.advance(1.0f / 60, static_cast<uint64_t>(40 + i));
  EXPECT_FALSE(audio.isPlaying(2));
  EXPECT_FALSE(sounding(2));
}

TEST_F(Mixer, PauseHoldsEveryChannelIncludingNewOnes) {
  audio.play(Own(1, music, true));
  audio.setPaused(true);
  EXPECT_TRUE(Mix_Paused(audio.channelOf(1)));
  audio.play(Own(2, music, true));
  EXPECT_TRUE(Mix_Paused(audio.channelOf(2)));
  for (int i = 0; i < 60; ++i) audio.advance(1.0f / 60, static_cast<uint64_t>(i));
  EXPECT_TRUE(audio.isPlaying(1));
  audio.setPaused(false);
  EXPECT_FALSE(Mix_Paused(audio.channelOf(1)));
  EXPECT_FALSE(Mix_Paused(audio.channelOf(2)));
}

// SDL_mixer marks a held channel with the tick count and takes a mark of 0 for "not held": a
// pause made while the count reads 0, as in SDL's first millisecond, holds all the same.
TEST_F(Mixer, APauseHoldsWhileTheTickCountReadsZero) {
  audio.play(Own(1, music, true));
  audio.play(OneShot(1, chime));
  {
    TicksReadZero zero(3);
    audio.setPaused(true);
    ASSERT_GT(zero.given(), 0) << "the mixer read the count";
  }
  EXPECT_EQ(Mix_Playing(-1), 2);
  EXPECT_EQ(Mix_Paused(-1), 2) << "the voice's clip and the one-shot";
  {
    TicksReadZero zero(3);
    audio.play(Own(2, music, true));
    audio.play(OneShot(2, chime));
  }
  EXPECT_TRUE(Mix_Paused(audio.channelOf(2))) << "a clip started while paused";
  EXPECT_EQ(Mix_Paused(-1), 4);
  {
    TicksReadZero zero(3);
    audio.deviceRemoved(/*capture=*/false);
  }
  ASSERT_TRUE(audio.hasDevice());
  EXPECT_TRUE(Mix_Paused(audio.channelOf(1))) << "a reopened device";
  EXPECT_TRUE(Mix_Paused(audio.channelOf(2)));
  audio.setPaused(false);
  EXPECT_EQ(Mix_Paused(-1), 0);

  // A minimised window holds the sound the same way.
  {
    TicksReadZero zero(3);
    audio.setSuspended(true);
  }
  EXPECT_EQ(Mix_Paused(-1), Mix_Playing(-1));
  EXPECT_TRUE(Mix_Paused(audio.channelOf(1)));
}

// Headphones pulled out: the device is opened again and the music goes on from its place.
TEST_F(Mixer, AReopenedDeviceGoesOnWhereTheMusicWas) {
  std::vector<std::string> lines;
  int sink = platform::Log::addSink([&](platform::LogLevel, std::string_view t) { lines.emplace_back(t); });
  audio.play(Own(1, music, /*loop=*/true));
  audio.play(Own(2, click, /*loop=*/false));  // over before the device goes
  audio.setVolume(1, 0.5f);
  audio.setMasterVolume(0.25f);
  // Length in bytes of the full clip, taken now because the channel plays a shorter chunk after
  // the reopening.
  const Uint32 whole = Mix_GetChunk(audio.channelOf(1))->alen;
  // Leaves 0.2 s of the 0.5 s turn, the 0.4 expected below. The 0.1 s click on voice 2 runs out on
  // the way.
  for (int i = 0; i < 18; ++i) audio.advance(1.0f / 60, static_cast<uint64_t>(i));  // 0.3 s of 0.5
  audio.play(OneShot(1, click));
  audio.setPaused(true);

  audio.deviceRemoved(/*capture=*/true);  // a microphone: not ours
  EXPECT_TRUE(lines.empty());
  audio.deviceRemoved(/*capture=*/false);
  ASSERT_TRUE(audio.hasDevice());
  EXPECT_EQ(lines, std::vector<std::string>{"audio: sound device reopened"});
  // Asked for again, since the channel from before the reopening need not be the voice's channel
  // now.
  const int c = audio.channelOf(1);
  ASSERT_TRUE(Mix_Playing(c));
  EXPECT_NEAR(static_cast<double>(Mix_GetChunk(c)->alen) / whole, 0.4, 0.04) << "the rest of the turn, not all of it";
  EXPECT_TRUE(Mix_Paused(c)) << "a paused game stays paused";
  // An argument of -1 reads a volume without setting it. Full is 128, so 64 and 32 are expected; a
  // newly opened mixer starts its channels at full, so the voice's volume must be applied again.
  EXPECT_EQ(Mix_Volume(c, -1), MIX_MAX_VOLUME / 2);
  EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME / 4);
  EXPECT_FALSE(sounding(2)) << "a clip that had ended stays ended";
  EXPECT_EQ(Mix_Playing(-1), 1) << "the one-shot under way is dropped";
  audio.deviceAdded(false);  // a device plugged in while we have one changes nothing
  EXPECT_EQ(lines.size(), 1u);

  // When the rest has played, the loop goes on whole.
  audio.setPaused(false);
  // Halting stands in for the shortened chunk having played out. The next advance() finds the
  // channel idle while the voice still loops, and starts the whole clip.
  Mix_HaltChannel(c);
  audio.advance(1.0f / 60, 18);
  ASSERT_TRUE(Mix_Playing(c));
  EXPECT_EQ(Mix_GetChunk(c)->alen, whole);
  platform::Log::removeSink(sink);
}

TEST(DesktopSound, TheWindowReopensTheDeviceItLoses) {
  std::vector<std::string> lines;
  int sink = platform::Log::addSink([&](platform::LogLevel, std::string_view t) { lines.emplace_back(t); });
  {
    Desktop d;
    ASSERT_TRUE(d.ok());
    // Zeroed, so its iscapture flag says playback; a capture device would be passed over.
    SDL_Event removed{};
    removed.type = SDL_AUDIODEVICEREMOVED;
    removed.adevice.which = 2;
    d.send(removed);
  }
  // Removed after the Desktop has gone, so lines logged during its shutdown still reach a live
  // vector.
  platform::Log::removeSink(sink);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "audio: sound device reopened"), 1);
}

TEST_F(Mixer, ReleasedVoicesGiveTheirChannelBack) {
  for (platform::VoiceId v = 1; v <= MixerAudio::kVoiceChannels; ++v) audio.play(Own(v, music, true));
  audio.play(Own(100, music, true));
  EXPECT_EQ(audio.channelOf(100), -1) << "more voices than channels: timed, not heard";
  EXPECT_TRUE(audio.isPlaying(100));
  int freed = audio.channelOf(3);
  audio.release(3);
  EXPECT_EQ(audio.channelOf(3), -1);
  // The freed channel goes to the next voice that plays. Voice 100 is still without one and does
  // not move into it.
  audio.play(Own(200, music, true));
  EXPECT_EQ(audio.channelOf(200), freed);
}

TEST_F(Mixer, ClipsWithoutSamplesAreTimedOnly) {
  audio.play(Own(1, AudioClip::silent("placeholder", 0.2)));
  EXPECT_TRUE(audio.isPlaying(1));
  EXPECT_FALSE(sounding(1));
  // Twenty steps are 0.33 s, past the clip's 0.2 s.
  for (int i = 0; i < 20; ++i) audio.advance(1.0f / 60, static_cast<uint64_t>(i));
  EXPECT_FALSE(audio.isPlaying(1));
}

TEST(MixerWithoutDevice, PlaysSilentlyAfterOneLogLine) {
  // SDL cannot open sound with an unknown driver, which gives the no-device case on any machine.
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  std::vector<std::string> lines;
  int sink = platform::Log::addSink([&](platform::LogLevel, std::string_view t) { lines.emplace_back(t); });
  {
    MixerAudio audio(nullptr);
    EXPECT_FALSE(audio.hasDevice());
    AudioClipPtr clip = Tone("music", 0.25);
    audio.play(Own(1, clip));
    audio.play(OneShot(1, clip));
    audio.setPaused(true);
    audio.setPaused(false);
    audio.setMasterVolume(0.5f);
    EXPECT_TRUE(audio.isPlaying(1));
    for (int i = 0; i < 20; ++i) audio.advance(1.0f / 60, static_cast<uint64_t>(i));
    EXPECT_FALSE(audio.isPlaying(1)) << "still ends after its length";
    audio.vibrate();
    EXPECT_FALSE(audio.hapticTick()) << "no controller to perform it";
  }
  platform::Log::removeSink(sink);
  // The calls above must add no lines of their own: one report when the mixer is made, then
  // silence.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no sound device"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace velmora::test
