#include "flow/game_manager.h"

#include "data/game_config.h"
#include "meta/challenges_manager.h"
#include "meta/play_services_game_center_manager.h"
#include "platform/core/random.h"
#include "platform/core/saturating.h"
#include "ui/ui_manager.h"

namespace velmora {

using platform::SaturatingAdd;

float GameManager::ScoreMultiplierFor(int level) { return ChallengesManager::ScoreMultiplierFor(level); }

float* GameManager::HighScoreField(PlayerData& data) {
  switch (data.selectedDifficulty) {
    case static_cast<int>(GameMode::Easy): return &data.highScoreEasy;
    case static_cast<int>(GameMode::Normal): return &data.highScore;
    case static_cast<int>(GameMode::Hard): return &data.highScoreHard;
    default: return nullptr;
  }
}

float* GameManager::SelectedHighScore() { return HighScoreField(playerData); }

void GameManager::AddBundles(CollectibleTypes bundleType, int bundle) {
  if (ChallengesManager* challenges = challengesManager.get()) challenges->CollectibleChallengeChecker(bundleType);
  if (bundleType == CollectibleTypes::KeysBundle) {
    playerData.keys = SaturatingAdd(playerData.keys, bundle);
  } else if (bundleType == CollectibleTypes::CurrencyBundle) {
    currencyBundles.push_back(bundle);
    if (UIManager* ui = uiManager.get()) ui->UpdateHUDcurrencyCount(static_cast<int>(currencyBundles.size()));
  }
}

void GameManager::GameCurrencyHandler() {
  scoreBasedCurrency = static_cast<int>(currentScore * score2CurrencyCoversionRate);
  bundleBasedCurrency = 0;
  for (int coins : currencyBundles) bundleBasedCurrency = SaturatingAdd(bundleBasedCurrency, coins);
  currencyBundles.clear();
  playerData.currency = SaturatingAdd(SaturatingAdd(playerData.currency, scoreBasedCurrency), bundleBasedCurrency);
}

void GameManager::GameScoreHandler() {
  float* best = SelectedHighScore();
  if (!best || !(currentScore > *best)) return;
  *best = currentScore;
  if (PlayServicesGameCenterManager* services = PlayServicesGameCenterManager::Instance())
    services->UpdateScoreToLeaderboard(static_cast<GameMode>(playerData.selectedDifficulty), currentScore);
}

void GameManager::EndScreenExtraRewards() {
  UIManager* ui = uiManager.get();
  if (ui) ui->DisableDoubleRewardButton();
  playerData.currency = SaturatingAdd(playerData.currency, 50);
  scoreBasedCurrency = SaturatingAdd(scoreBasedCurrency, 50);
  redrawEndScreen();
  SaveGame();
}

void GameManager::EnableFreeRewards() {
  if (UIManager* ui = uiManager.get()) ui->EnableFreeRewardsButton();
}

void GameManager::DisableFreeRewards() {
  if (UIManager* ui = uiManager.get()) ui->DisableFreeRewardsButton();
}

void GameManager::GiveFreeReward() {
  if (GameConfig* c = config()) c->SetFreeRewardCounter(0);
  UIManager* ui = uiManager.get();
  if (ui) ui->DisableFreeRewardsButton();
  const int r = platform::Random::Range(0, 10);
  CollectibleTypes type = CollectibleTypes::CurrencyBundle;
  int amount = 0;
  if (r == 0) type = CollectibleTypes::KeysBundle, amount = 3;
  else if (r <= 2) type = CollectibleTypes::KeysBundle, amount = 2;
  else if (r <= 6) amount = 30;
  else amount = 50;
  if (type == CollectibleTypes::KeysBundle) playerData.keys = SaturatingAdd(playerData.keys, amount);
  else playerData.currency = SaturatingAdd(playerData.currency, amount);
  if (ui) ui->SetupFreeRewardPanel(type, amount);
  SaveGame();
}

void GameManager::GiveCurrency(int i) {
  playerData.currency = SaturatingAdd(playerData.currency, i);
  if (UIManager* ui = uiManager.get()) ui->SetupFreeRewardPanel(CollectibleTypes::CurrencyBundle, i);
  SaveGame();
}

void GameManager::ChallengesRewardByAd() {
  if (ChallengesManager* challenges = challengesManager.get()) challenges->CompleteChallengeByButton(true);
}

void GameManager::UpdateCurrencyPanel() {
  if (UIManager* ui = uiManager.get()) ui->EnableCurrencyPanel(playerData.keys, playerData.currency);
}

}  // namespace velmora
