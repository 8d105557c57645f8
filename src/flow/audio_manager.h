#pragma once
// The game's sounds: the music and the effects through one source, each effect with its touch
// feedback. Survives scene loads (it lives in the loading scene). Whether an effect sounds or
// vibrates is read from the player record when it plays.
//
// The music starts only when the main scene's set-up applies the setting (ToggleMusic), and a
// track already playing is left alone, so a scene reload does not restart it.
//
// The player's music and effects volumes (comfort settings) scale the one source: the music
// is the source's volume, and each effect's one-shot scale makes up the difference, so the
// two levels stay independent. A music volume of 0 stops the track (a silent source would
// silence the effects too); raising it starts the track again if the music is on.
//
// The game's own track (MusicPlayer) follows the game: the run's arrangement while a run is
// on, growing with the corridor's speed, the menu's otherwise; it ducks under the crash and
// an unlock.

#include "platform/audio/audio.h"
#include "platform/engine.h"
#include "world/run_host.h"

namespace velmora {

class MusicPlayer;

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
  platform::AudioClipPtr coinSoundClip;
  platform::AudioClipPtr keySoundClip;
  platform::AudioClipPtr score2xStartClip, score2xEndClip;
  platform::AudioClipPtr shieldStartClip, shieldEndClip;
  platform::AudioClipPtr extraLifeClip;
  platform::AudioClipPtr continueSoundClip;
  platform::AudioClipPtr countdownTickClip, countdownGoClip;
  platform::AudioClipPtr unlockSoundClip;

  platform::Ref<platform::AudioSource> gameAudioSource;
  platform::Ref<platform::AudioListener> gameAudioListener;

  // Effects asked for, whether or not they sounded (the world's tests count these).
  int deathSoundsPlayed = 0;
  int collectibleSoundsPlayed = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  void PlayUISound();
  void PlayUIDenySound();
  void PlayEndScreenSound();
  void PlayDeathSound() override;
  void PlayCollectibleSound() override;
  void PlayRewardSound();
  // The avatar took a pickup of that kind (NumberOfTypes: a plain one): counted as a
  // collectible sound, with its own clip.
  void PlayPickupSound(CollectibleTypes kind) override;
  void PlayPowerupEndSound(CollectibleTypes kind);
  void PlayContinueSound();
  // secondsLeft > 0: a tick; 0: the "go".
  void PlayCountdownSound(int secondsLeft);
  void PlayUnlockSound();
  // The game's track when the music clip is one (else nullptr).
  MusicPlayer* Music() const;
  // The run's intensity (0..3) for the corridor's speed between its slowest and fastest.
  static int IntensityFor(float speed, float slowest, float fastest);
  // true: the music plays (a track already playing goes on); false: it stops.
  void ToggleMusic(bool value);

 private:
  enum class Feedback { None, Tick, Vibration };
  void effect(const platform::AudioClipPtr& clip, Feedback feedback);
  void takeSource();
  // Puts the volume levels on the source; plays or stops the track as they and the music
  // setting say.
  void applyLevels();
  float musicLevel() const;
  void followGame();

  void warmNextEffect();

  bool musicWanted_ = false;
  size_t warmed_ = 0;  // effects made ahead of their first play
  float baseVolume_ = -1;  // the source's own volume from the scene, taken on first use
  int comfortRevision_ = -1;
};

}  // namespace velmora
