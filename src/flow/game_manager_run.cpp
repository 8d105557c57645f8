#include "flow/game_manager.h"

#include "data/game_config.h"
#include "flow/audio_manager.h"
#include "meta/play_services_game_center_manager.h"
#include "platform/core/saturating.h"
#include "platform/render/camera.h"
#include "platform/services/application.h"
#include "platform/services/preferences.h"
#include "ui/ui_manager.h"
#include "world/camera_controller.h"
#include "world/level_controller.h"
#include "world/player_controller.h"

namespace velmora {

using platform::SaturatingAdd;

namespace {
// The stretch of corridor, in world units about the avatar, whose opening the first moment
// hovers in (about a second of flight ahead at the start's speed).
constexpr float kHoverLookBehind = 0.5f;
constexpr float kHoverLookAhead = 3.0f;
}  // namespace

void GameManager::StartGame() {
  // From the main menu only, and never over a run already going.
  if (currentGameState != GameState::Main || isGameStarted) return;
  currentGameState = GameState::Game;
  playerLives = 1;
  currencyBundles.clear();
  keysToContinue = 1;
  isNewHighScore = false;
  if (platform::Camera* camera = mainCamera.get())
    if (auto* follow = camera->gameObject()->getComponent<CameraController>()) startRoutine(follow->RotateCamera());
  currentScore = 1.0f;
  scoreMultiplier = ScoreMultiplierFor(playerData.scoreMultiplierLevel);
  levelStarted_ = false;
  // An online service times the run from here.
  if (PlayServicesGameCenterManager* services = PlayServicesGameCenterManager::Instance())
    services->RunStarted(static_cast<GameMode>(playerData.selectedDifficulty));
  if (UIManager* ui = uiManager.get())
    ui->SetupGameHUD(currentScore, playerLives, static_cast<int>(currencyBundles.size()));
  awaitFirstPress();
}

void GameManager::awaitFirstPress() {
  awaitingFirstPress_ = true;
  if (PlayerController* avatar = pController.get()) {
    // Where the corridor ahead leaves as much room to climb as to fall: a first press from high
    // in the opening would carry the avatar into the blocks above.
    const platform::Vector3 at = avatar->transform().position();
    const LevelController* level = levelController.get();
    avatar->HoverPlayer(level ? level->OpeningMiddle(at.x - kHoverLookBehind, at.x + kHoverLookAhead, at.y) : at.y);
  }
  if (UIManager* ui = uiManager.get()) ui->EnableHoldPrompt();
  if (PlayerController::InputHeld()) StartFlight();
}

void GameManager::StartFlight() {
  if (!awaitingFirstPress_ || currentGameState != GameState::Game) return;
  awaitingFirstPress_ = false;
  if (UIManager* ui = uiManager.get()) ui->DisableHoldPrompt();
  isGameStarted = true;
  if (LevelController* level = levelController.get()) {
    if (!levelStarted_) {
      levelStarted_ = true;
      level->StartLevel();
    } else {
      level->ResumeLevel();
      // The rebuild forgot what the crash made available again.
      for (CollectibleTypes type : crashUnlocks_) level->UnlockCollectible(type);
    }
  }
  crashUnlocks_.clear();
  if (PlayerController* avatar = pController.get()) avatar->StartPlayerFromRest();
}

void GameManager::PauseGame(platform::SceneObject* crashBlock) {
  // Two contacts of one physics step are one crash: after a spare life the avatar flies
  // again inside this call, so its own guard no longer holds for the second contact.
  const platform::TimeState& t = engine().time();
  if (t.inFixedStep && t.fixedTime == lastCrashStepTime_) return;
  if (t.inFixedStep) lastCrashStepTime_ = t.fixedTime;
  if (currentGameState != GameState::Game || !isGameStarted) return;

  crashedBlockInstance = crashBlock;
  isGameStarted = false;
  // What the run gave so far is on disk before the crash's screens.
  save_.flush();
  if (LevelController* level = levelController.get()) level->PauseLevel();
  if (PlayerController* avatar = pController.get()) avatar->StopPlayer();
  cancelPowerups();

  if (playerLives >= 2) {
    playerLives -= 1;
    ResumeGameSetup();
    if (UIManager* ui = uiManager.get()) ui->ResumeGameTimerSetup();
    ResumeGame(0);
    if (UIManager* ui = uiManager.get()) ui->UpdateHUDLifeCount(playerLives);
    // Hard never offers the extra life.
    if (playerData.selectedDifficulty != static_cast<int>(GameMode::Hard))
      if (LevelController* level = levelController.get()) level->UnlockCollectible(CollectibleTypes::ExtraLife);
    return;
  }
  openContinueScreen();
}

void GameManager::openContinueScreen() {
  if (UIManager* ui = uiManager.get()) {
    ui->SetupContinueScreen(playerData);
    // The button reflects the same test that _ContinueWithKeyButton() makes again on the press.
    ui->SetContinueWithKeysButton(playerData.keys >= keysToContinue, keysToContinue);
    ui->DisableContinueWithVideoButton();
  }
  continueChoiceOpen_ = true;
  ResumeContinueTimer();
}

void GameManager::FinalRestart() {
  // A run that goes on leaves no continue countdown behind that could end it.
  continueChoiceOpen_ = false;
  PauseContinueTimer();
  if (UIManager* ui = uiManager.get())
    ui->SetupGameHUD(currentScore, playerLives, static_cast<int>(currencyBundles.size()));
  awaitFirstPress();
}

void GameManager::EndGame() {
  // Only a run can end; a second press or an orphaned countdown finds the state moved on.
  if (currentGameState != GameState::Game) return;
  currentGameState = GameState::End;
  isGameStarted = false;
  awaitingFirstPress_ = false;
  continueChoiceOpen_ = false;
  resumeChoiceOpen_ = false;
  disableContinueTimer = true;
  if (continueTimerInstance) stopRoutine(continueTimerInstance);
  continueTimerInstance = {};

  GameCurrencyHandler();
  if (LevelController* level = levelController.get()) {
    level->stopAllRoutines();
    level->DisableCollectibleSpawning();
  }
  if (PlayerController* avatar = pController.get()) avatar->StopPlayer();
  if (AudioManager* audio = audioManager.get()) audio->PlayEndScreenSound();

  const float* best = SelectedHighScore();
  bestBeforeRun_ = best ? *best : 0.0f;
  isNewHighScore = best && currentScore > *best;
  if (UIManager* ui = uiManager.get()) {
    ui->SetupEndScreen(playerData, currentScore, scoreBasedCurrency, bundleBasedCurrency);
    ui->DisableDoubleRewardButton();
  }
  GameScoreHandler();
  showTargetMark();

  GameConfig* c = config();
  if (c) {
    currentSessionGames = SaturatingAdd(c->GetCurrentSessionGames(), 1);
    c->SetCurrentSessionGames(currentSessionGames);
    c->SetFreeRewardCounter(SaturatingAdd(c->GetFreeRewardCounter(), 1));
    c->SetInterstitialAdCounter(SaturatingAdd(c->GetInterstitialAdCounter(), 1));
  }
  playerData.totalGamesPlayed = SaturatingAdd(playerData.totalGamesPlayed, 1);
  playerData.totalCollectiblesCollected =
      SaturatingAdd(playerData.totalCollectiblesCollected, static_cast<int>(collectedCollectibles.size()));
  SaveGame();
  if (PlayServicesGameCenterManager* services = PlayServicesGameCenterManager::Instance())
    services->AchievementManager(playerData);

  if (!c) return;
  const int tracker = c->GetRateGameTracker();
  const int games = playerData.totalGamesPlayed;
  bool prompt = false;
  if (tracker == 0) {
    prompt = games >= 10 && currentSessionGames >= 3;
  } else if (tracker >= 1) {
    const bool askedThisLaunch =
        platform::Preferences::hasKey(prefs::ratingAskedOnce) && platform::Preferences::getInt(prefs::ratingAskedOnce) == 1;
    prompt = games >= 11 && games >= SaturatingAdd(tracker, 20) && currentSessionGames >= 3 && !askedThisLaunch;
  }
  if (prompt) SetupRateGame();
}

void GameManager::showTargetMark() {
  if (currentScore >= Target)
    if (platform::SceneObject* sat = SatAnim.get()) sat->setActive(true);
}

void GameManager::ResetScene() {
  SaveGame();
  engine().scenes().reloadActiveScene();
}

void GameManager::ResetGame() { ResetScene(); }

void GameManager::ReplayGame() {
  SaveGame();
  directPlayOnLoad = true;
  platform::Preferences::setInt(prefs::directPlayOnLoad, 1);
  platform::Preferences::saveAtEndOfFrame();
  engine().scenes().reloadActiveScene();
}

void GameManager::QuitGame() {
  SaveGame();
  save_.flush();
  platform::Application::quit();
}

void GameManager::SaveGame() { save_.request(); }

void GameManager::writeSave() {
  GameConfig* c = config();
  if (!c || c->SaveGameData(playerData)) return;
  // The line is in the log already; the player hears of it once.
  if (std::string message = c->TakeSaveFailedMessage(); !message.empty()) WarningPopupNotify(message);
}

// Does nothing once two block types are unlocked, so it can be called repeatedly as the score
// grows.
void GameManager::DifficultyMultiplier() {
  LevelController* level = levelController.get();
  if (level && currentScore > 2 && level->unlockedBlockTypes.size() <= 1) level->UnlockBlockType(MainBlockType::advancedBlock);
}

}  // namespace velmora
