#include "flow/game_manager.h"

#include "data/game_config.h"
#include "platform/services/application.h"
#include "platform/services/preferences.h"
#include "ui/ui_manager.h"

namespace velmora {

platform::Routine GameManager::CheckForUpdates(std::string uri) {
  // The request and its comparison belong to the meta-game's update check; the flow counts
  // the start so that start-up can be checked, and acts on isUpdateAvailable in its frames.
  ++versionChecksStarted;
  (void)uri;
  co_return;
}

void GameManager::SetupRateGame() {
  platform::Preferences::setInt(prefs::ratingAskedOnce, 1);
  if (GameConfig* c = config()) c->SetRateGameTracker(playerData.totalGamesPlayed);
  if (UIManager* ui = uiManager.get()) ui->SetupRateUsPanel();
  ratingChoiceOpen_ = true;
  currentGameState = GameState::Pre_End;
}

void GameManager::redrawEndScreen() {
  UIManager* ui = uiManager.get();
  if (!ui) return;
  // The end screen compares the run with the best it beat; by now the record holds the run
  // itself as the best, so the redraw is shown the best from before the run.
  PlayerData shown = playerData;
  if (float* best = HighScoreField(shown)) *best = bestBeforeRun_;
  ui->SetupEndScreen(shown, currentScore, scoreBasedCurrency, bundleBasedCurrency);
}

void GameManager::answerRating(int tracker) {
  ratingChoiceOpen_ = false;
  if (GameConfig* c = config()) c->SetRateGameTracker(tracker);
  currentGameState = GameState::End;
  SaveGame();
  redrawEndScreen();
}

void GameManager::_RateGame() {
  if (!ratingChoiceOpen_) return;
  platform::Application::openURL("market://details?id=" + ratingPackageID);
  answerRating(-1);
}

void GameManager::_NeverRate() {
  if (!ratingChoiceOpen_) return;
  answerRating(-1);
}

void GameManager::_AskRatingsLater() {
  if (!ratingChoiceOpen_) return;
  answerRating(playerData.totalGamesPlayed);
}

void GameManager::_UpdateGame() {
  currentGameState = GameState::Main;
  SaveGame();
  if (UIManager* ui = uiManager.get()) ui->SetupMainMenu(playerData);
}

void GameManager::_CloseUpdateAvailablePanel() {
  currentGameState = GameState::Main;
  SaveGame();
  if (UIManager* ui = uiManager.get()) ui->SetupMainMenu(playerData);
}

void GameManager::_CloseUpdateDetailsPanel() { _CloseUpdateAvailablePanel(); }

void GameManager::_Setting_Rate() {
  if (UIManager* ui = uiManager.get()) ui->AnimateButton();
  platform::Application::openURL("https://play.google.com/store/apps/details?id=" + ratingPackageID);
}

void GameManager::_Setting_MoreGames() {
  if (UIManager* ui = uiManager.get()) ui->AnimateButton();
  platform::Application::openURL("https://play.google.com/store/apps/developer?id=" + developerStoreName);
}

// Sharing (the screenshot and the share sheet) belongs to the meta-game; the buttons animate.
void GameManager::_Setting_Share() {
  if (UIManager* ui = uiManager.get()) ui->AnimateButton();
}

void GameManager::_ShareButton() {
  if (UIManager* ui = uiManager.get()) ui->AnimateButton();
}

}  // namespace velmora
