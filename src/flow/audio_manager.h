#pragma once
// The game's sounds: the music and six effects through one source, each effect with its touch
// feedback. Survives scene loads (it lives in the loading scene). Whether an effect sounds or
// vibrates is read from the player record when it plays.
//
// The music starts only when the main scene's set-up applies the setting (ToggleMusic), and a
// track already playing is left alone, so a scene reload does not restart it.

#include "platform/audio/audio.h"
#include "platform/engine.h"
#include "world/run_host.h"

namespace velmora {

class AudioManager : public platform::Component, public platform::Singleton<AudioManager>, public WorldSounds {
 public:
  // clips: set in the scene, or the game's own (game_sounds.h) when left empty
  platform::AudioClipPtr musicClip;
  platform::AudioClipPtr UISoundClip;
  platform::AudioClipPtr UIDenySoundClip;
  platform::AudioClipPtr endScreenSoundClip;
  platform::AudioClipPtr deathSoundClip;
  platform::AudioClipPtr collectibleSoundClip;
  platform::AudioClipPtr rewardSoundClip;

  platform::Ref<platform::AudioSource> gameAudioSource;
  platform::Ref<platform::AudioListener> gameAudioListener;

  // Effects asked for, whether or not they sounded (the world's tests count these).
  int deathSoundsPlayed = 0;
  int collectibleSoundsPlayed = 0;

  void Awake() override;
  void Start() override;

  void PlayUISound();
  void PlayUIDenySound();
  void PlayEndScreenSound();
  void PlayDeathSound() override;
  void PlayCollectibleSound() override;
  void PlayRewardSound();
  // true: the music plays (a track already playing goes on); false: it stops.
  void ToggleMusic(bool value);

 private:
  enum class Feedback { None, Tick, Vibration };
  void effect(const platform::AudioClipPtr& clip, Feedback feedback);
  void takeSource();
};

}  // namespace velmora
