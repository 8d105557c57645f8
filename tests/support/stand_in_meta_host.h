#pragma once
// A MetaHost for tests without the game flow: it keeps a record of its own, changes it the way
// the hub does, and writes down every request in order ("spend 200", "save", "deny sound").

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "meta/meta_host.h"
#include "platform/engine.h"

namespace velmora::test {

class StandInMetaHost : public platform::Component, public MetaHost {
 public:
  PlayerData record;
  bool runGoing = false;
  float score = 0;
  std::vector<std::string> calls;

  void Awake() override { MetaHost::Register(this); }

  int count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

  const PlayerData& Record() const override { return record; }
  bool IsRunGoing() const override { return runGoing; }
  float RunScore() const override { return score; }

  bool Spend(int coins) override {
    calls.push_back("spend " + std::to_string(coins));
    if (record.currency < coins) return false;
    record.currency -= coins;
    return true;
  }
  void GrantItem(ShopType section, const std::string& id) override {
    calls.push_back("grant " + id);
    if (section == ShopType::Player) record.unlockedSkinIds.push_back(id);
    if (section == ShopType::Theme) record.unlockedThemeIds.push_back(id);
    if (section == ShopType::Block) record.unlockedBlockIds.push_back(id);
  }
  void GrantPowerupSecond(CollectibleTypes powerup) override {
    calls.push_back("grant second");
    if (powerup == CollectibleTypes::Score2x) ++record.score2xDuration;
    if (powerup == CollectibleTypes::Shield) ++record.shieldDuration;
  }
  void SetChallengeSlots(std::vector<std::string> ids, std::vector<int> statuses) override {
    record.currentChallengeIDs = std::move(ids);
    record.currentChallengeStatuses = std::move(statuses);
  }
  void SetChallengeStatus(int slot, int value) override {
    std::vector<int>& statuses = record.currentChallengeStatuses;
    if (statuses.size() < kChallengeSlots) statuses.resize(kChallengeSlots, -1);
    statuses.at(static_cast<size_t>(slot)) = value;
  }
  void AddCompletedChallenge(const std::string& id) override {
    calls.push_back("complete " + id);
    record.completedChallengeIDs.push_back(id);
  }
  void RaiseScoreMultiplierLevel() override {
    calls.push_back("raise level");
    ++record.scoreMultiplierLevel;
  }

  void EquipSkin(const PlayerSkin& skin) override {
    calls.push_back("equip " + skin.skinID);
    record.selectedSkinID = skin.skinID;
  }
  void EquipTheme(const Theme& theme) override {
    calls.push_back("equip " + theme.themeID);
    record.selectedThemeID = theme.themeID;
  }
  void EquipBlock(const Block& block) override {
    calls.push_back("equip " + block.blockID);
    record.selectedBlockID = block.blockID;
  }
  void SaveRecord() override { calls.push_back("save"); }

  void UpdateCurrencyPanel() override { calls.push_back("currency panel"); }
  void WarningPopupNotify(const std::string& text) override { calls.push_back("warning: " + text); }
  void UnlockPopupNotify(const std::string& imageToShow, ShopType) override {
    calls.push_back("unlocked: " + imageToShow);
  }
  void ChallengePopupNotify(const std::string& text) override { calls.push_back("challenge: " + text); }
  void ScoreMultiplierPopupNotify() override { calls.push_back("multiplier popup"); }
  void AnimateButtonCaller(platform::SceneObject*) override {}
  void AnimateButtonPopup(platform::SceneObject*) override {}
  void AnimateButtonShake(platform::SceneObject*) override { calls.push_back("shake"); }

  void PlayUISoundEffect() override { calls.push_back("ui sound"); }
  void PlayUIDenySoundEffect() override { calls.push_back("deny sound"); }
  void PlayRewardSoundEffect() override { calls.push_back("reward sound"); }
};

}  // namespace velmora::test
