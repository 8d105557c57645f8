#include "flow/audio_manager.h"

#include "data/comfort_settings.h"
#include "flow/android_manager.h"
#include "flow/game_manager.h"
#include "flow/game_sounds.h"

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
}
void AudioManager::PlayCollectibleSound() {
  ++collectibleSoundsPlayed;
  effect(collectibleSoundClip, Feedback::Tick);
}
void AudioManager::PlayRewardSound() { effect(rewardSoundClip, Feedback::Tick); }

}  // namespace velmora
