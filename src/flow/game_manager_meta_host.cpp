/*
 * Lets other code change the player's record through small calls that pay, grant items, lengthen
 * power-ups and store challenge progress. They alter playerData in memory only, so a caller makes
 * its changes first and then calls SaveRecord.
 */
#include <utility>

#include "flow/game_manager.h"

namespace velmora {

// An exact balance is enough: 50 coins pay for 50 and leave 0. A refusal changes nothing.
bool GameManager::Spend(int coins) {
  if (playerData.currency < coins) return false;
  playerData.currency -= coins;
  return true;
}

void GameManager::GrantItem(ShopType section, const std::string& id) {
  switch (section) {
    case ShopType::Player: playerData.unlockedSkinIds.push_back(id); break;
    case ShopType::Theme: playerData.unlockedThemeIds.push_back(id); break;
    case ShopType::Block: playerData.unlockedBlockIds.push_back(id); break;
    default: break;
  }
}

// No upper limit is applied here; Score2xDuration and ShieldDuration clamp to 5-10 when the
// power-up runs.
void GameManager::GrantPowerupSecond(CollectibleTypes powerup) {
  switch (powerup) {
    case CollectibleTypes::Score2x: playerData.score2xDuration += 1; break;
    case CollectibleTypes::Shield: playerData.shieldDuration += 1; break;
    default: break;
  }
}

void GameManager::SetChallengeSlots(std::vector<std::string> ids, std::vector<int> statuses) {
  playerData.currentChallengeIDs = std::move(ids);
  playerData.currentChallengeStatuses = std::move(statuses);
}

void GameManager::SetChallengeStatus(int slot, int value) {
  if (slot < 0 || slot >= kChallengeSlots) return;
  std::vector<int>& statuses = playerData.currentChallengeStatuses;
  // A short list is filled with -1 up to full length, so the write below stays in bounds.
  if (statuses.size() < static_cast<size_t>(kChallengeSlots)) statuses.resize(kChallengeSlots, -1);
  statuses[static_cast<size_t>(slot)] = value;
}

void GameManager::AddCompletedChallenge(const std::string& id) { playerData.completedChallengeIDs.push_back(id); }

void GameManager::RaiseScoreMultiplierLevel() { playerData.scoreMultiplierLevel += 1; }

void GameManager::EquipSkin(const PlayerSkin& skin) { SetupPlayerSkin(skin); }
void GameManager::EquipTheme(const Theme& theme) { SetupTheme(theme, true); }
void GameManager::EquipBlock(const Block& block) { SetupBlockType(block, true); }

void GameManager::SaveRecord() { SaveGame(); }

}  // namespace velmora
