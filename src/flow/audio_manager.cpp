#include "flow/audio_manager.h"

#include <algorithm>
#include <iterator>

#include "data/comfort_settings.h"
#include "flow/android_manager.h"
#include "flow/game_manager.h"
#include "flow/game_sounds.h"
#include "flow/music_player.h"
#include "world/level_controller.h"

namespace velmora {

namespace {

platform::AudioClipPtr clipOr(const platform::AudioClipPtr& clip, std::string_view name) {
  return clip ? clip : platform::AudioClips::find(name);
}

}  // namespace

void AudioManager::Awake() {
  if (!registerInstance(this, platform::DuplicatePolicy::DestroyObject)) return;
  gameObject()->dontDestroyOnLoad();
  RegisterGameSounds();
  musicClip = clipOr(musicClip, clips::music);
  UISoundClip = clipOr(UISoundClip, clips::ui);
  UIDenySoundClip = clipOr(UIDenySoundClip, clips::uiDeny);
  endScreenSoundClip = clipOr(endScreenSoundClip, clips::endScreen);
  deathSoundClip = clipOr(deathSoundClip, clips::death);
  collectibleSoundClip = clipOr(collectibleSoundClip, clips::collectible);
  rewardSoundClip = clipOr(rewardSoundClip, clips::reward);
  coinSoundClip = clipOr(coinSoundClip, clips::coin);
  keySoundClip = clipOr(keySoundClip, clips::key);
  score2xStartClip = clipOr(score2xStartClip, clips::score2xStart);
  score2xEndClip = clipOr(score2xEndClip, clips::score2xEnd);
  shieldStartClip = clipOr(shieldStartClip, clips::shieldStart);
  shieldEndClip = clipOr(shieldEndClip, clips::shieldEnd);
  extraLifeClip = clipOr(extraLifeClip, clips::extraLife);
  continueSoundClip = clipOr(continueSoundClip, clips::continueRun);
  countdownTickClip = clipOr(countdownTickClip, clips::countdownTick);
  countdownGoClip = clipOr(countdownGoClip, clips::countdownGo);
  unlockSoundClip = clipOr(unlockSoundClip, clips::unlock);
  takeSource();
}

void AudioManager::takeSource() {
  if (!gameAudioListener) gameAudioListener = getComponent<platform::AudioListener>();
  if (!gameAudioSource) gameAudioSource = getComponent<platform::AudioSource>();
  if (baseVolume_ < 0)
    if (auto* source = gameAudioSource.get()) baseVolume_ = source->volume();
}

float AudioManager::musicLevel() const { return static_cast<float>(Comfort().musicVolume) / 100.0f; }

void AudioManager::applyLevels() {
  takeSource();
  comfortRevision_ = ComfortRevision();
  platform::AudioSource* source = gameAudioSource.get();
  if (!source) return;
  const float music = musicLevel();
  source->setVolume(baseVolume_ * (music > 0 ? music : 1.0f));
  if (!musicWanted_ || music <= 0) {
    source->stop();
    return;
  }
  if (source->clip() != musicClip) {
    source->setClip(musicClip);
    source->setLoop(true);
  }
  if (!source->isPlaying()) source->play();
}

void AudioManager::Update() {
  if (ComfortRevision() != comfortRevision_) applyLevels();
  followGame();
  warmNextEffect();
}

// On a sound device, one effect a frame is made before it is first heard (a couple of
// milliseconds each), so that none is made in the middle of a run. Headless sessions, which
// play nothing, never make them.
void AudioManager::warmNextEffect() {
  static constexpr platform::AudioClipPtr AudioManager::*kEffects[] = {
      &AudioManager::UISoundClip,      &AudioManager::UIDenySoundClip,  &AudioManager::endScreenSoundClip,
      &AudioManager::deathSoundClip,   &AudioManager::collectibleSoundClip, &AudioManager::rewardSoundClip,
      &AudioManager::coinSoundClip,    &AudioManager::keySoundClip,     &AudioManager::score2xStartClip,
      &AudioManager::score2xEndClip,   &AudioManager::shieldStartClip,  &AudioManager::shieldEndClip,
      &AudioManager::extraLifeClip,    &AudioManager::continueSoundClip, &AudioManager::countdownTickClip,
      &AudioManager::countdownGoClip,  &AudioManager::unlockSoundClip};
  if (warmed_ >= std::size(kEffects)) return;
  if (!platform::AudioSystem::of(engine()).headless())
    if (const platform::AudioClipPtr& clip = this->*kEffects[warmed_]; clip && clip->hasSamples()) clip->samples();
  ++warmed_;
}

MusicPlayer* AudioManager::Music() const {
  return musicClip ? dynamic_cast<MusicPlayer*>(musicClip->stream().get()) : nullptr;
}

int AudioManager::IntensityFor(float speed, float slowest, float fastest) {
  if (!(fastest > slowest)) return 0;
  const float share = (speed - slowest) / (fastest - slowest);
  return std::clamp(static_cast<int>(share * 4.0f), 0, 3);
}

void AudioManager::followGame() {
  MusicPlayer* music = Music();
  if (!music) return;
  const GameManager* gm = GameManager::Instance();
  const bool run = gm && (gm->currentGameState == GameState::Game || gm->currentGameState == GameState::Pre_End);
  music->setRun(run);
  int intensity = 0;
  if (run && gm->currentGameState == GameState::Game)
    if (const LevelController* level = gm->levelController.get())
      intensity = IntensityFor(level->levelSpeed, level->minLevelSpeed,
                               gm->playerData.orientationMode ? level->maxLevelSpeedLandscape : level->maxLevelSpeed);
  music->setIntensity(intensity);
}

void AudioManager::Start() {
  takeSource();
  // The clip is set here, but the music waits for the player's setting (ToggleMusic).
  if (auto* source = gameAudioSource.get(); source && source->clip() != musicClip) {
    source->setClip(musicClip);
    source->setLoop(true);
  }
}

void AudioManager::ToggleMusic(bool value) {
  musicWanted_ = value;
  applyLevels();
}

void AudioManager::effect(const platform::AudioClipPtr& clip, Feedback feedback) {
  // Without a record (no main scene yet) the first-run settings apply: sound and vibration on.
  const GameManager* gm = GameManager::Instance();
  const bool sound = gm ? gm->playerData.isSoundEnabled : true;
  const bool vibration = gm ? gm->playerData.isVibrationEnabled : true;
  if (ComfortRevision() != comfortRevision_) applyLevels();
  if (sound && clip)
    if (auto* source = gameAudioSource.get()) {
      // The source plays at the music's level: the scale brings the effect to its own.
      const float music = musicLevel();
      const float effects = static_cast<float>(Comfort().effectsVolume) / 100.0f;
      source->playOneShot(clip, music > 0 ? effects / music : effects);
    }
  if (!vibration) return;
  if (feedback == Feedback::Tick) AndroidManager::HapticFeedback();
  else if (feedback == Feedback::Vibration) platform::Haptics::vibrate();
}

void AudioManager::PlayUISound() { effect(UISoundClip, Feedback::Tick); }
void AudioManager::PlayUIDenySound() { effect(UIDenySoundClip, Feedback::Vibration); }
void AudioManager::PlayEndScreenSound() { effect(endScreenSoundClip, Feedback::None); }
void AudioManager::PlayDeathSound() {
  ++deathSoundsPlayed;
  effect(deathSoundClip, Feedback::Vibration);
  if (MusicPlayer* music = Music()) music->duck(9.0f, 0.6f);
}
void AudioManager::PlayCollectibleSound() {
  ++collectibleSoundsPlayed;
  effect(collectibleSoundClip, Feedback::Tick);
}
void AudioManager::PlayRewardSound() { effect(rewardSoundClip, Feedback::Tick); }

void AudioManager::PlayPickupSound(CollectibleTypes kind) {
  ++collectibleSoundsPlayed;
  const platform::AudioClipPtr* clip = &collectibleSoundClip;
  switch (kind) {
    case CollectibleTypes::CurrencyBundle: clip = &coinSoundClip; break;
    case CollectibleTypes::KeysBundle: clip = &keySoundClip; break;
    case CollectibleTypes::Score2x: clip = &score2xStartClip; break;
    case CollectibleTypes::Shield: clip = &shieldStartClip; break;
    case CollectibleTypes::ExtraLife: clip = &extraLifeClip; break;
    case CollectibleTypes::NumberOfTypes: break;
  }
  effect(*clip ? *clip : collectibleSoundClip, Feedback::Tick);
}

void AudioManager::PlayPowerupEndSound(CollectibleTypes kind) {
  if (kind == CollectibleTypes::Score2x) effect(score2xEndClip, Feedback::None);
  else if (kind == CollectibleTypes::Shield) effect(shieldEndClip, Feedback::None);
}

void AudioManager::PlayContinueSound() { effect(continueSoundClip, Feedback::Tick); }

void AudioManager::PlayCountdownSound(int secondsLeft) {
  effect(secondsLeft > 0 ? countdownTickClip : countdownGoClip, Feedback::None);
}

void AudioManager::PlayUnlockSound() {
  effect(unlockSoundClip, Feedback::None);
  if (MusicPlayer* music = Music()) music->duck(8.0f, 1.2f);
}

}  // namespace velmora
