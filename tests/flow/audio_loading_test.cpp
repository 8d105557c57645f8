// The sounds and their touch feedback, our synthesised clips, and the loading scene.

#include <gtest/gtest.h>

#include <cmath>

#include "flow/android_manager.h"
#include "flow/game_sounds.h"
#include "flow/loading.h"
#include "flow/menu.h"
#include "flow_fixture.h"
#include "platform/audio/synth.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "scenes/game_scenes.h"

namespace velmora::test {
namespace {

using platform::HapticKind;

// Checks that the player's settings gate sound and vibration, that a run ends and saves without
// the managers behind them, that the synthesised clips are well formed, and that the loading scene
// hands over to the main one. The effect tests work in a whole game, while the clip tests need
// only the registered sounds. The loading tests build an engine of their own, because they have to
// begin at the loading scene and count its frames.
struct Effects : LaterStart {};

TEST_F(Effects, EachEffectSoundsAndVibratesAsTheSettingsSay) {
  struct Case {
    const char* what;
    void (AudioManager::*play)();
    std::string_view clip;
    int ticks, vibrations;  // with vibration on
  };
  const Case cases[] = {
      {"ui", &AudioManager::PlayUISound, clips::ui, 1, 0},
      {"deny", &AudioManager::PlayUIDenySound, clips::uiDeny, 0, 1},
      {"end screen", &AudioManager::PlayEndScreenSound, clips::endScreen, 0, 0},
      {"death", &AudioManager::PlayDeathSound, clips::death, 0, 1},
      {"pickup", &AudioManager::PlayCollectibleSound, clips::collectible, 1, 0},
      {"reward", &AudioManager::PlayRewardSound, clips::reward, 1, 0},
  };
  AudioManager& audio = *AudioManager::Instance();
  PlayerData& record = g->gm().playerData;
  for (const Case& c : cases) {
    for (int sound = 0; sound < 2; ++sound)
      for (int vibration = 0; vibration < 2; ++vibration) {
        SCOPED_TRACE(std::string(c.what) + " sound " + std::to_string(sound) + " vibration " + std::to_string(vibration));
        // The loop's 0 or 1 is both the setting and the expected count: a clip plays once with
        // sound on and not at all with it off, and the haptics are multiplied away when vibration
        // is off.
        record.isSoundEnabled = sound;
        record.isVibrationEnabled = vibration;
        g->audio().clear();
        (audio.*c.play)();
        EXPECT_EQ(g->audio().playsOf(c.clip), sound);
        EXPECT_EQ(g->audio().hapticsOf(HapticKind::Tick), vibration * c.ticks);
        EXPECT_EQ(g->audio().hapticsOf(HapticKind::Vibration), vibration * c.vibrations);
      }
  }
}

TEST_F(Effects, EffectsPlayWithTheMusicOffAndADecliningDeviceChangesNothing) {
  g->gm()._Settings_MusicToggle();
  // The device now reports that it did not perform the tick, so HapticFeedback returns false. The
  // reward effect asks for a tick as well, and its clip must play all the same.
  platform::AudioSystem::of(g->engine()).headless()->setHapticTickPerformed(false);
  g->audio().clear();
  EXPECT_FALSE(AndroidManager::HapticFeedback());
  AudioManager::Instance()->PlayRewardSound();
  EXPECT_EQ(g->audio().playsOf(clips::reward), 1);
}

// Without the sound and haptics managers every step that gives, equips or saves still runs.
TEST(MissingServices, ARunEndsAndSavesWithoutAudioOrHapticsAndWithAServiceThatNeverAnswers) {
  TempDir dir;
  FirstStartDone(dir.path());
  // This has to exist before the game, whose sign-in begins as it starts and must find a service
  // that never answers.
  SilentSignIn silent;
  Game g(dir.path());
  platform::Destroy(AudioManager::Instance()->gameObject());
  platform::Destroy(AndroidManager::Instance()->gameObject());
  // The step lets the destruction take effect. The game manager has its own reference to the audio
  // manager, which is cleared by hand so that the calls below meet a null one.
  g.step();
  g.gm().audioManager = nullptr;
  g.gm().PlayRewardSoundEffect();
  g.gm().PlayUIDenySoundEffect();
  g.startRun();
  g.gm().AddBundles(CollectibleTypes::KeysBundle, 1);
  // The count is taken after the bundle is added, so the saved record must include the keys gained
  // during the run.
  const int keys = g.gm().playerData.keys;
  g.crash();
  g.gm()._EndGameButton();
  EXPECT_EQ(g.gm().currentGameState, GameState::End);
  EXPECT_EQ(g.saved().keys, keys);
  g.gm()._Settings_MusicToggle();
  EXPECT_EQ(g.saved().isMusicEnabled, g.gm().playerData.isMusicEnabled);
  EXPECT_FALSE(g.gm().IsSignedIn()) << "a service that never answers reads as signed out";
}

TEST(GameSounds, EveryEffectHasSoundAndTheMusicIsAStreamOfMoreThanNinetySeconds) {
  // The registry is shared by the whole process; emptied first, it can only hold what
  // RegisterGameSounds puts there.
  platform::AudioClips::clear();
  RegisterGameSounds();
  for (auto name : EffectClipNames()) {
    auto clip = platform::AudioClips::find(name);
    ASSERT_TRUE(clip) << name;
    ASSERT_TRUE(clip->hasSamples()) << name;
    float peak = 0;
    for (float s : clip->samples()) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.1f) << name << " is audible";
    EXPECT_LE(peak, 0.9f) << name << " does not clip";
    // A clip that begins or ends away from zero is heard as a click, so both end samples have to
    // be close to it.
    EXPECT_LT(std::fabs(clip->samples().front()) + std::fabs(clip->samples().back()), 0.01f) << name << " starts and ends silent";
  }
  auto music = platform::AudioClips::find(clips::music);
  ASSERT_TRUE(music);
  EXPECT_TRUE(music->stream()) << "made as it plays, never held whole";
  // 40 bars of 4 beats are 160 beats, and at 104 a minute they last about 92.3 seconds.
  EXPECT_NEAR(music->duration(), 40 * 4 * 60.0 / 104, 0.01) << "forty bars at 104 beats a minute";
  EXPECT_LT(platform::AudioClips::find(clips::ui)->duration(), 0.5);
}

TEST(GameSounds, TheSynthesiserIsDeterministic) {
  // Noise is the waveform where an unseeded random source would show, as two calls would then give
  // different samples.
  std::vector<platform::SynthNote> notes = {{.start = 0, .length = 0.1f, .frequency = 300, .wave = platform::Waveform::Noise}};
  EXPECT_EQ(platform::SynthesizeSamples(notes, 0.2f), platform::SynthesizeSamples(notes, 0.2f));
}

TEST(LoadingBar, TheLabelShowsTheRoundedPercentageAndNothingForZero) {
  // The share is rounded to a whole percentage and a zero is left out: 0.004 is 0.4 percent and
  // shows only the sign, 0.006 rounds up to 1%, and 0.996 already shows 100%.
  const std::pair<float, const char*> cases[] = {{0.0f, "%"}, {0.004f, "%"}, {0.006f, "1%"}, {0.5f, "50%"}, {0.996f, "100%"}, {1.0f, "100%"}};
  for (auto [fill, text] : cases) EXPECT_EQ(Loading::PercentText(fill), text) << fill;
}

struct LoadingScene : ::testing::Test {
  TempDir dir;
  std::unique_ptr<TestEngine> t;
  void SetUp() override {
    // The data root is set before the reload, so the preferences come from this test's folder. The
    // application's state is reset because it belongs to the process and would carry over from an
    // earlier test.
    platform::Paths::setDataRoot(dir.path());
    platform::Preferences::reload();
    platform::Application::reset();
  }
  void start(int asyncFrames) {
    t = std::make_unique<TestEngine>([](platform::Engine&) {});
    RegisterGameScenes(t->engine());
    // The length of a background load is set before the loading scene comes up, since that scene
    // is what begins loading the main one.
    t->engine().scenes().setAsyncLoadFrames(asyncFrames);
    t->engine().scenes().loadScene("Loading");
    platform::Application::notifyFocus(true);
    t->step();
  }
  Loading* loading() { return t->engine().findObjectOfType<Loading>(); }
  std::string label() { return loading()->barText->text(); }
};

TEST_F(LoadingScene, TheBarFillsInTwoSecondsWhileTheMainSceneLoadsAfterItsDelay) {
  start(600);  // a slow load: ten seconds of frames
  ASSERT_TRUE(loading());
  EXPECT_EQ(label(), "1%") << "the first frame's share of the fill";
  EXPECT_TRUE(AudioManager::Instance()) << "the surviving managers live here";
  // Sixty frames make one second, half of the two that the bar takes to fill.
  t->step(60);
  EXPECT_EQ(label(), "50%");
  platform::Rect whole = loading()->bar->rectTransform().rect(), shown = loading()->bar->filledRect();
  EXPECT_NEAR(shown.width, whole.width * loading()->bar->fillAmount(), 0.5f) << "the bar shows the share it says";
  t->advance(1.05);
  EXPECT_EQ(label(), "100%");
  EXPECT_FLOAT_EQ(loading()->bar->fillAmount(), 1.0f);
  // The bar is full long before the load is done, so the main scene is awaited separately, for at
  // most 1000 frames against the 600 that the load takes.
  ASSERT_TRUE(t->stepUntil([&] { return GameManager::Instance() != nullptr; }, 1000));
  t->step();
  EXPECT_EQ(t->engine().scenes().activeSceneName(), "Main");
  EXPECT_TRUE(AudioManager::Instance()) << "the audio manager survived the load";
  EXPECT_EQ(GameManager::Instance()->currentGameState, GameState::Pre) << "a first run";
}

TEST_F(LoadingScene, TheLaunchFocusReachesTheMainScene) {
  // A stored 5 makes the reset visible: the 0 at the end can only come from a new session.
  platform::Preferences::setInt(prefs::currentSessionGames, 5);
  start(2);
  // The instance exists before its own start has run, so the wait asks for both.
  ASSERT_TRUE(t->stepUntil([&] { return GameManager::Instance() && GameManager::Instance()->hasStarted(); }, 300));
  t->step();
  EXPECT_EQ(platform::Preferences::getInt(prefs::currentSessionGames), 0) << "the launch began a new session";
}

TEST_F(LoadingScene, TheMenuControlLoadsTheMainSceneAtOnce) {
  // A background load of 600 frames would still be under way after a single step, so reaching the
  // main scene by then shows that the control does not wait for it.
  start(600);
  auto* control = t->engine().createObject("Next")->addComponent<menu>();
  control->NextScene();
  t->step();
  EXPECT_EQ(t->engine().scenes().activeSceneName(), "Main");
  EXPECT_TRUE(GameManager::Instance());
}

}  // namespace
}  // namespace velmora::test
