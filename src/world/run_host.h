#pragma once
// What the corridor, the avatar and the pickups ask of the run, so the world stands on its
// own below the game flow: the hub implements RunHost, the audio manager WorldSounds, and
// world tests may give stand-ins. HostRef keeps either across frames like a platform::Ref.

#include "data/block.h"
#include "data/color_palette_group.h"
#include "data/game_types.h"
#include "data/player_data.h"
#include "data/theme.h"
#include "platform/engine.h"
#include "world/host_ref.h"

namespace platform {
class Camera;
class PostProcessVolume;
}  // namespace platform

namespace velmora {

class RunHost {
 public:
  virtual ~RunHost() = default;
  // The host that registered last and still lives, or nullptr.
  static RunHost* Current();

  virtual bool IsRunGoing() const = 0;  // a run has started and not ended
  virtual platform::SceneObject* Avatar() const = 0;
  virtual const PlayerData& Record() const = 0;
  virtual const Theme& CurrentTheme() const = 0;
  virtual const Block& CurrentBlockType() const = 0;
  virtual const ColorPaletteGroup& CurrentColorPaletteGroup() const = 0;
  virtual platform::Camera* MainCamera() const = 0;
  virtual platform::PostProcessVolume* Volume() const = 0;

  // The avatar touched crashBlock (the root of the block that was hit).
  virtual void PauseGame(platform::SceneObject* crashBlock) = 0;
  virtual void AddBundles(CollectibleTypes bundleType, int bundle) = 0;
  virtual void CollectiblePowerup(CollectibleTypes type) = 0;

 protected:
  // From the implementing component's Awake.
  template <class T>
  static void Register(T* self) {
    registered() = HostRef<RunHost>(self);
  }

 private:
  static HostRef<RunHost>& registered();
};

// The sounds the avatar plays itself.
class WorldSounds {
 public:
  virtual ~WorldSounds() = default;
  virtual void PlayDeathSound() = 0;
  virtual void PlayCollectibleSound() = 0;
  // A pickup of that kind (NumberOfTypes: a plain one); by default the one pickup sound.
  virtual void PlayPickupSound(CollectibleTypes) { PlayCollectibleSound(); }
};

}  // namespace velmora
