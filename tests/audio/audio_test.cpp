// Audio sources, clips and touch feedback as the headless engine records them.
#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/audio/synth.h"
#include "support/test_engine.h"

using namespace platform;
using velmora::test::TestEngine;

namespace {

struct Scene {
  Ref<AudioSource> source;
  TestEngine t;
  explicit Scene(double frameTime = 1.0 / 60.0)
      : t([this](Engine& e) {
          SceneObject* o = e.createObject("Audio");
          source = o->addComponent<AudioSource>();
          o->addComponent<AudioListener>();
        }, frameTime) {
    t.step();
  }
  HeadlessAudio& audio() { return *AudioSystem::of(t.engine()).headless(); }
  const AudioLog& log() { return audio().log(); }
};

const AudioClipPtr kSecond = AudioClip::silent("second", 1.0);
const AudioClipPtr kClick = AudioClip::silent("click", 0.1);

TEST(AudioSource, PlayStopAndRestart) {
  Scene s;
  s.source->setClip(kSecond);
  s.source->setVolume(0.5f);
  EXPECT_FALSE(s.source->isPlaying());
  s.source->play();
  EXPECT_TRUE(s.source->isPlaying());
  ASSERT_EQ(s.log().plays.size(), 1u);
  const AudioPlay& p = s.log().plays[0];
  EXPECT_EQ(p.clip, "second");
  EXPECT_EQ(p.source, "Audio");
  EXPECT_FLOAT_EQ(p.volume, 0.5f);
  EXPECT_FALSE(p.oneShot);
  EXPECT_EQ(p.frame, s.t.frame());

  s.source->stop();
  EXPECT_FALSE(s.source->isPlaying());
  s.t.step();
  EXPECT_FALSE(s.source->isPlaying()) << "a stopped clip stays stopped";

  s.source->play();
  s.t.step(45);
  s.source->play();  // from the start again, not from 0.75 s
  s.t.step(45);
  EXPECT_TRUE(s.source->isPlaying());
  EXPECT_EQ(s.log().playsOf("second"), 3);

  s.source->setClip(kClick);
  EXPECT_FALSE(s.source->isPlaying()) << "a new clip ends the old one";
}

TEST(AudioSource, AClipEndsOnceItsLengthHasPassedInRealTime) {
  struct Case {
    double frameTime;
    double length;
    float timeScale;
    int frames;  // the first frame at which it no longer plays
  };
  const Case cases[] = {
      {1.0 / 60.0, 1.0, 1.0f, 60},
      {1.0 / 30.0, 0.5, 1.0f, 15},
      {1.0 / 60.0, 1.0, 0.0f, 60},  // a paused game still hears its clips end
      {1.0 / 60.0, 1.0, 3.0f, 60},
      {0.1, 0.25, 1.0f, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " s at " << c.frameTime << " s per frame, scale " << c.timeScale);
    Scene s(c.frameTime);
    Time::setTimeScale(c.timeScale);
    s.source->setClip(AudioClip::silent("clip", c.length));
    s.source->play();
    s.t.step(c.frames - 1);
    EXPECT_TRUE(s.source->isPlaying());
    s.t.step();
    EXPECT_FALSE(s.source->isPlaying());
  }
}

TEST(AudioSource, LoopingPlaysOnAndPauseHoldsThePlace) {
  Scene s;
  s.source->setClip(kSecond);
  s.source->setLoop(true);
  s.source->play();
  s.t.step(200);
  EXPECT_TRUE(s.source->isPlaying());
  EXPECT_TRUE(s.log().plays.back().loop);

  s.source->setLoop(false);
  s.source->play();
  s.t.step(30);
  AudioListener::setPaused(true);
  EXPECT_TRUE(AudioListener::paused());
  s.t.step(120);
  EXPECT_TRUE(s.source->isPlaying()) << "paused: the clip does not run out";
  AudioListener::setPaused(false);
  s.t.step(29);
  EXPECT_TRUE(s.source->isPlaying());
  s.t.step();
  EXPECT_FALSE(s.source->isPlaying()) << "it ends after the rest of its length";
}

TEST(AudioSource, OneShotsMixOverTheClipAtTheirVolumeScale) {
  struct Case {
    float sourceVolume;
    bool mute;
    float scale;
    float heard;
  };
  const Case cases[] = {
      {1.0f, false, 1.0f, 1.0f},
      {1.0f, false, 0.3f, 0.3f},
      {0.5f, false, 0.8f, 0.4f},
      {1.0f, true, 1.0f, 0.0f},
      {1.0f, false, -1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.sourceVolume << " mute " << c.mute << " scale " << c.scale);
    Scene s;
    s.source->setClip(kSecond);
    s.source->setVolume(c.sourceVolume);
    s.source->setMute(c.mute);
    s.source->play();
    s.t.step(10);
    s.source->playOneShot(kClick, c.scale);
    ASSERT_EQ(s.log().plays.size(), 2u);
    const AudioPlay& shot = s.log().plays[1];
    EXPECT_EQ(shot.clip, "click");
    EXPECT_TRUE(shot.oneShot);
    EXPECT_FLOAT_EQ(shot.volume, c.heard);
    EXPECT_EQ(shot.frame, 11u);
    EXPECT_EQ(s.source->clip(), kSecond) << "a one-shot does not replace the clip";
    s.t.step(49);
    EXPECT_TRUE(s.source->isPlaying()) << "nor restart it";
    s.t.step();
    EXPECT_FALSE(s.source->isPlaying());
  }
}

TEST(AudioSource, OneShotsPlayWhenTheClipIsStopped) {
  Scene s;
  s.source->setClip(kSecond);
  s.source->play();
  s.source->stop();
  s.source->playOneShot(kClick);
  EXPECT_EQ(s.log().playsOf("click"), 1);
  EXPECT_FALSE(s.source->isPlaying());
}

TEST(AudioSource, NothingPlaysWithoutAClipOrWhileInactive) {
  Scene s;
  LogCapture capture;
  s.source->play();
  s.source->playOneShot(nullptr);
  EXPECT_TRUE(capture.contains("\"Audio\" has no clip"));
  EXPECT_TRUE(capture.contains("was given no clip"));

  s.source->setClip(kSecond);
  s.source->play();
  s.source->gameObject()->setActive(false);
  EXPECT_FALSE(s.source->isPlaying()) << "deactivating the object stops its sound";
  s.source->play();
  s.source->playOneShot(kClick);
  EXPECT_TRUE(capture.contains("inactive"));
  s.source->gameObject()->setActive(true);
  EXPECT_FALSE(s.source->isPlaying());

  s.source->setEnabled(false);
  s.source->play();
  EXPECT_FALSE(s.source->isPlaying());
  EXPECT_EQ(s.log().plays.size(), 1u) << "only the one play while it was active";
}

TEST(AudioSource, PlayOnAwakePlaysEachTimeItIsEnabled) {
  Scene s;
  s.source->setClip(kSecond);
  s.source->setPlayOnAwake(true);
  s.source->setEnabled(false);
  s.source->setEnabled(true);
  EXPECT_TRUE(s.source->isPlaying());
  s.source->gameObject()->setActive(false);
  s.source->gameObject()->setActive(true);
  EXPECT_EQ(s.log().playsOf("second"), 2);
}

TEST(AudioSource, DestroyingASourceLetsGoOfItsVoice) {
  Scene s;
  s.source->setClip(kSecond);
  s.source->play();
  EXPECT_EQ(s.audio().voiceCount(), 1u);
  Destroy(s.source->gameObject());
  s.t.step();
  EXPECT_FALSE(s.source);
  EXPECT_EQ(s.audio().voiceCount(), 0u);
}

TEST(AudioListener, MasterVolumeIsClampedAndReachesTheBackend) {
  struct Case {
    float set;
    float read;
  };
  const Case cases[] = {{0.25f, 0.25f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {1.0f, 1.0f}};
  Scene s;
  for (const Case& c : cases) {
    AudioListener::setVolume(c.set);
    EXPECT_FLOAT_EQ(AudioListener::volume(), c.read) << c.set;
    EXPECT_FLOAT_EQ(s.audio().masterVolume(), c.read) << c.set;
  }
}

TEST(Haptics, VibrationsAndTicksAreRecordedInOrder) {
  Scene s;
  Haptics::vibrate();
  s.t.step();
  EXPECT_TRUE(Haptics::hapticTick());
  s.audio().setHapticTickPerformed(false);
  EXPECT_FALSE(Haptics::hapticTick()) << "a device that declines the tick says so";
  const auto& h = s.log().haptics;
  ASSERT_EQ(h.size(), 3u);
  EXPECT_EQ(h[0].kind, HapticKind::Vibration);
  EXPECT_EQ(h[0].frame, 1u);
  EXPECT_EQ(h[1].kind, HapticKind::Tick);
  EXPECT_EQ(h[1].frame, 2u);
  EXPECT_EQ(s.log().hapticsOf(HapticKind::Tick), 2);
  EXPECT_TRUE(s.log().plays.empty()) << "touch feedback makes no sound";
}

TEST(AudioClip, LengthFollowsTheSamples) {
  struct Case {
    size_t samples;
    int rate;
    double length;
  };
  const Case cases[] = {{44100, 44100, 1.0}, {11025, 22050, 0.5}, {0, 22050, 0.0}, {100, 0, 0.0}};
  for (const Case& c : cases) {
    LogCapture capture;
    AudioClipPtr clip = AudioClip::fromSamples("tone", std::vector<float>(c.samples, 0.25f), c.rate);
    EXPECT_DOUBLE_EQ(clip->duration(), c.length) << c.samples << " at " << c.rate;
    EXPECT_EQ(clip->hasSamples(), c.rate > 0 && c.samples > 0);
    EXPECT_EQ(capture.contains("sample rate must be positive"), c.rate <= 0);
  }
}

TEST(AudioClip, DeferredSamplesAreMadeOnceOnFirstRead) {
  int made = 0;
  AudioClipPtr clip = AudioClip::deferred("tone", 4410, 44100, [&made] {
    ++made;
    return std::vector<float>(4410, 0.5f);
  });
  EXPECT_DOUBLE_EQ(clip->duration(), 0.1) << "the length is known before the samples";
  EXPECT_TRUE(clip->hasSamples());
  EXPECT_EQ(made, 0) << "nothing read them yet";
  EXPECT_EQ(clip->samples().size(), 4410u);
  EXPECT_EQ(clip->samples().front(), 0.5f);
  EXPECT_EQ(made, 1) << "made once, kept after";
}

// A synthesised clip holds exactly what the synthesiser makes, however late it is read.
TEST(AudioClip, ASynthesisedClipIsItsSamples) {
  struct Case {
    float seconds;
    int rate;
  };
  const std::vector<SynthNote> notes = {{.start = 0, .length = 0.05f, .frequency = 660},
                                        {.start = 0.02f, .length = 0.1f, .frequency = 200, .wave = Waveform::Noise}};
  for (const Case& c : {Case{0.12f, 22050}, Case{0.7f, 22050}, Case{0.25f, 44100}, Case{0.1f, 11025}, Case{0, 22050}}) {
    const std::vector<float> expected = SynthesizeSamples(notes, c.seconds, c.rate);
    AudioClipPtr clip = Synthesize("clip", notes, c.seconds, c.rate);
    EXPECT_DOUBLE_EQ(clip->duration(), static_cast<double>(expected.size()) / c.rate) << c.seconds << " s at " << c.rate;
    EXPECT_EQ(clip->hasSamples(), !expected.empty()) << c.seconds << " s at " << c.rate;
    EXPECT_EQ(clip->samples(), expected) << c.seconds << " s at " << c.rate;
    EXPECT_EQ(clip->sampleRate(), c.rate) << c.seconds << " s at " << c.rate;
  }
  LogCapture capture;
  EXPECT_FALSE(Synthesize("clip", notes, 0.1f, 0)->hasSamples());
  EXPECT_TRUE(capture.contains("sample rate must be positive"));
}

class AudioTemplates : public ::testing::Test {
 protected:
  void SetUp() override {
    registerAudioComponents();
    AudioClips::add(AudioClip::silent("Music", 2.0));
  }
  void TearDown() override { AudioClips::clear(); }
};

TEST_F(AudioTemplates, SourcesAreBuiltFromTheirSettings) {
  std::string error;
  auto tpl = Resources::parseTemplate(R"({"name": "AudioManager", "components": [
      {"type": "AudioSource", "clip": "Music", "volume": 0.25, "loop": true, "playOnAwake": true},
      {"type": "AudioListener"}]})",
                                      "Prefabs/AudioManager.json", &error);
  ASSERT_TRUE(tpl) << error;
  TestEngine t;
  t.step();
  SceneObject* o = Resources::instantiate(*tpl);
  ASSERT_NE(o, nullptr);
  auto* source = o->getComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_NE(o->getComponent<AudioListener>(), nullptr);
  EXPECT_TRUE(source->isPlaying());
  const AudioLog& log = AudioSystem::of(t.engine()).headless()->log();
  ASSERT_EQ(log.plays.size(), 1u);
  EXPECT_EQ(log.plays[0].clip, "Music");
  EXPECT_FLOAT_EQ(log.plays[0].volume, 0.25f);
  EXPECT_TRUE(log.plays[0].loop);
}

TEST_F(AudioTemplates, BadSettingsNameTheField) {
  struct Case {
    const char* component;
    const char* message;
  };
  const Case cases[] = {
      {R"({"type": "AudioSource", "volume": 1.5})", "components[0] (AudioSource).volume: must be between 0 and 1"},
      {R"({"type": "AudioSource", "loop": "yes"})", "components[0] (AudioSource).loop"},
      {R"({"type": "AudioSource", "clip": 3})", "components[0] (AudioSource).clip"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto tpl = Resources::parseTemplate(std::string(R"({"name": "X", "components": [)") + c.component + "]}",
                                        "Prefabs/Bad.json", &error);
    EXPECT_FALSE(tpl) << c.component;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST_F(AudioTemplates, AnUnknownClipNameIsReported) {
  std::string error;
  auto tpl = Resources::parseTemplate(R"({"name": "Jukebox", "components": [{"type": "AudioSource", "clip": "Nope"}]})",
                                      "Prefabs/Jukebox.json", &error);
  ASSERT_TRUE(tpl) << error;
  TestEngine t;
  t.step();
  LogCapture capture;
  auto* source = Resources::instantiate(*tpl)->getComponent<AudioSource>();
  source->play();
  EXPECT_TRUE(capture.contains("no clip is named \"Nope\""));
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
