#pragma once
// What the shop, the challenges and the game service ask of the game, so the meta stands on
// its own below the game flow: the hub (GameManager) implements MetaHost, and meta tests may
// give a stand-in. The record is read here and changed only through the operations below;
// only equipping saves: the other callers save once their step is whole.

#include <string>
#include <vector>

#include "data/block.h"
#include "data/game_types.h"
#include "data/player_data.h"
#include "data/player_skin.h"
#include "data/theme.h"
#include "world/host_ref.h"

namespace platform {
class SceneObject;
}  // namespace platform

namespace velmora {

class MetaHost {
 public:
  static constexpr int kChallengeSlots = 3;

  virtual ~MetaHost() = default;
  // The host that registered last and still lives, or nullptr.
  static MetaHost* Current();

  // --- what is read ----------------------------------------------------------------------
  virtual const PlayerData& Record() const = 0;
  virtual bool IsRunGoing() const = 0;  // a run has started and not ended
  virtual float RunScore() const = 0;   // the score of the run going

  // --- the record: spend and grant -------------------------------------------------------
  // Takes coins when the record holds that many; false, and nothing taken, otherwise.
  virtual bool Spend(int coins) = 0;
  // Adds an item to the owned list of its section (Player, Theme or Block).
  virtual void GrantItem(ShopType section, const std::string& id) = 0;
  // One more second of a power-up's duration (Score2x or Shield).
  virtual void GrantPowerupSecond(CollectibleTypes powerup) = 0;
  // The challenges' part of the record.
  virtual void SetChallengeSlots(std::vector<std::string> ids, std::vector<int> statuses) = 0;
  // slot is 0 to kChallengeSlots - 1; a shorter list first grows to kChallengeSlots entries
  // of -1 (nothing counted).
  virtual void SetChallengeStatus(int slot, int value) = 0;
  virtual void AddCompletedChallenge(const std::string& id) = 0;
  virtual void RaiseScoreMultiplierLevel() = 0;

  // --- equip (applies the item to the scene and saves) -----------------------------------
  virtual void EquipSkin(const PlayerSkin& skin) = 0;
  virtual void EquipTheme(const Theme& theme) = 0;
  virtual void EquipBlock(const Block& block) = 0;

  virtual void SaveRecord() = 0;

  // --- notify ----------------------------------------------------------------------------
  virtual void UpdateCurrencyPanel() = 0;
  virtual void WarningPopupNotify(const std::string& text) = 0;
  virtual void UnlockPopupNotify(const std::string& imageToShow, ShopType shopType) = 0;
  virtual void ChallengePopupNotify(const std::string& text) = 0;
  virtual void ScoreMultiplierPopupNotify() = 0;
  virtual void AnimateButtonCaller(platform::SceneObject* button) = 0;
  virtual void AnimateButtonPopup(platform::SceneObject* button) = 0;
  virtual void AnimateButtonShake(platform::SceneObject* button) = 0;

  // --- the sounds ------------------------------------------------------------------------
  virtual void PlayUISoundEffect() = 0;
  virtual void PlayUIDenySoundEffect() = 0;
  virtual void PlayRewardSoundEffect() = 0;

 protected:
  // From the implementing component's Awake.
  template <class T>
  static void Register(T* self) {
    registered() = HostRef<MetaHost>(self);
  }

 private:
  static HostRef<MetaHost>& registered();
};

}  // namespace velmora
