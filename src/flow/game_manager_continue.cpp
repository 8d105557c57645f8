/*
 * Carries a run past a crash and manages its timed power-ups. ContinueTimer ends the game unless
 * the player pays with keys; paying leads through ResumeGameSetup, the resume button and
 * ResumeGame to ResumeTimer, which restarts the run. The flags continueChoiceOpen_ and
 * resumeChoiceOpen_ let each choice be taken once, and the continue countdown must be stopped
 * before the run goes on or ends. CollectiblePowerup starts a routine for each timed power-up, and
 * cancelPowerups stops those still running and undoes what their own endings would have undone.
 */
#include "flow/game_manager.h"

#include <algorithm>

#include "flow/audio_manager.h"
#include "meta/challenges_manager.h"
#include "platform/core/saturating.h"
#include "platform/render/camera.h"
#include "ui/ui_manager.h"
#include "world/camera_controller.h"
#include "world/level_controller.h"
#include "world/player_controller.h"

namespace velmora {

namespace {

constexpr int kContinueSeconds = 5;
constexpr int kResumeSeconds = 3;
// Seconds between a shield running out and its collectible being unlocked; cancelPowerups unlocks
// it without this delay.
constexpr float kShieldReturnDelay = 5.0f;
// The shop sells durations from 5 up to 10 seconds.
constexpr int kMinPowerupSeconds = 5;
constexpr int kMaxPowerupSeconds = 10;
// One bit for each message, so reporting one duration does not use up the report of the other.
constexpr unsigned kLoggedScore2x = 1u << 0;
constexpr unsigned kLoggedShield = 1u << 1;

}  // namespace

// Shows 5, 4, 3, 2, 1 and waits a second after each, so EndGame comes about five seconds after the
// start.
platform::Routine GameManager::ContinueTimer() {
  // ResumeContinueTimer raises the counter before each start, so an older countdown holds a number
  // that no longer matches. The flag alone would not do, since a new countdown clears it.
  const unsigned generation = continueTimerGeneration_;
  disableContinueTimer = false;
  for (int time = kContinueSeconds; time > 0; --time) {
    if (UIManager* ui = uiManager.get()) ui->ContinueTimerUpdate(static_cast<float>(time));
    co_await platform::WaitSeconds{1.0f};
  }
  // A countdown that was replaced or cancelled must not end a later run.
  if (!disableContinueTimer && generation == continueTimerGeneration_) {
    // Cleared before EndGame, so that a call to PauseContinueTimer from there would not try to
    // stop the routine that is running it.
    continueTimerInstance = {};
    EndGame();
  }
}

// Ends the countdown for good: ResumeContinueTimer starts again from the full five seconds.
// Calling this with no countdown running does no harm, as the handle is tested first.
void GameManager::PauseContinueTimer() {
  disableContinueTimer = true;
  if (continueTimerInstance) stopRoutine(continueTimerInstance);
  continueTimerInstance = {};
}

void GameManager::ResumeContinueTimer() {
  if (continueTimerInstance) stopRoutine(continueTimerInstance);
  ++continueTimerGeneration_;
  continueTimerInstance = startRoutine(ContinueTimer());
}

void GameManager::_ContinueWithKeyButton() {
  if (UIManager* ui = uiManager.get()) ui->AnimateButton();
  // With too few keys the choice stays open and the countdown keeps running.
  if (!continueChoiceOpen_ || playerData.keys < keysToContinue) return;
  // Closed before the keys are taken, so a second press cannot charge twice.
  continueChoiceOpen_ = false;
  PauseContinueTimer();
  playerData.keys -= keysToContinue;
  if (AudioManager* audio = audioManager.get()) audio->PlayContinueSound();
  ResumeGameSetup();
}

void GameManager::_ContinueWithAdsButton() {
  if (UIManager* ui = uiManager.get()) ui->AnimateButton();
}

void GameManager::_EndGameButton() {
  if (!continueChoiceOpen_) return;
  continueChoiceOpen_ = false;
  if (UIManager* ui = uiManager.get()) ui->DisableContinueScreen();
  // Stopped before EndGame, or the countdown could end the game a second time.
  PauseContinueTimer();
  EndGame();
}

// Prepares the screen, level, player and camera but does not restart the run; that waits for
// _ResumeGameButton, which opening resumeChoiceOpen_ allows.
void GameManager::ResumeGameSetup() {
  PauseContinueTimer();
  if (UIManager* ui = uiManager.get()) {
    ui->SetupResumeScreen();
    // The run's score, lives and coins stay in view while the player gets ready.
    ui->UpdateScoreinHUD(currentScore);
    ui->UpdateHUDLifeCount(playerLives);
    ui->UpdateHUDcurrencyCount(static_cast<int>(currencyBundles.size()));
    ui->EnableGameHUD();
  }
  resumeChoiceOpen_ = true;
  if (LevelController* level = levelController.get()) level->LevelRegenerator(crashedBlockInstance.get());
  if (PlayerController* avatar = pController.get()) avatar->ResetPlayer();
  if (platform::Camera* camera = mainCamera.get())
    if (auto* follow = camera->gameObject()->getComponent<CameraController>()) follow->ResetCamera();
}

void GameManager::_ResumeGameButton() {
  if (!resumeChoiceOpen_) return;
  if (UIManager* ui = uiManager.get()) ui->ResumeGameTimerSetup();
  ResumeGame();
}

void GameManager::ResumeGame() {
  resumeChoiceOpen_ = false;
  // Each paid continue doubles the price for the next: 1, 2, 4 and so on. The multiply saturates
  // because a price wrapped to a negative number would pass the key test in
  // _ContinueWithKeyButton.
  keysToContinue = platform::SaturatingMul(keysToContinue, 2);
  if (PlayerController* avatar = pController.get()) avatar->ResetPlayer();
  startRoutine(ResumeTimer(kResumeSeconds));
}

// Leaves the key price as it is, and a time of zero or less skips the countdown.
void GameManager::ResumeGame(int time) {
  resumeChoiceOpen_ = false;
  if (PlayerController* avatar = pController.get()) avatar->ResetPlayer();
  startRoutine(ResumeTimer(time));
}

// With time 3 it shows and sounds 3, 2, 1 a second apart, sounds 0, then calls FinalRestart. With
// 0 it goes straight to FinalRestart and StartFlight.
platform::Routine GameManager::ResumeTimer(int time) {
  // A spare life goes on at once, as the crash found the player flying; after a countdown the
  // run waits for the first press.
  const bool atOnce = time <= 0;
  while (time > 0) {
    if (UIManager* ui = uiManager.get()) ui->ResumeTimerUpdate(static_cast<float>(time));
    if (AudioManager* audio = audioManager.get()) audio->PlayCountdownSound(time);
    co_await platform::WaitSeconds{1.0f};
    --time;
  }
  if (!atOnce && currentGameState == GameState::Game && !isGameStarted)
    if (AudioManager* audio = audioManager.get()) audio->PlayCountdownSound(0);
  // The run may have been left while the countdown ran (a reload ends the routine itself).
  if (currentGameState == GameState::Game && !isGameStarted) {
    FinalRestart();
    if (atOnce) StartFlight();
  }
}

void GameManager::CollectiblePowerup(CollectibleTypes type) {
  // A shield or score doubler already running is dropped before it is recorded or counted for
  // challenges. Extra lives have no such limit, so each one adds a life.
  if ((type == CollectibleTypes::Shield && isShieldInUse) || (type == CollectibleTypes::Score2x && isScore2xInUse)) return;
  collectedCollectibles.push_back(type);
  if (ChallengesManager* challenges = challengesManager.get()) challenges->CollectibleChallengeChecker(type);
  switch (type) {
    case CollectibleTypes::Shield:
      shieldInstance = startRoutine(ShieldHandler());
      break;
    case CollectibleTypes::ExtraLife:
      playerLives += 1;
      if (UIManager* ui = uiManager.get()) ui->UpdateHUDLifeCount(playerLives);
      break;
    case CollectibleTypes::Score2x:
      score2xInstance = startRoutine(Score2xHandler());
      break;
    default:
      break;
  }
}

// A stored 3 gives 5 and a stored 14 gives 10. The value in playerData itself is not corrected.
int GameManager::Score2xDuration() {
  const int d = playerData.score2xDuration;
  if (d >= kMinPowerupSeconds && d <= kMaxPowerupSeconds) return d;
  logOnce(kLoggedScore2x, "score2xDuration " + std::to_string(d) + " is outside 5-10; using the nearest");
  return std::clamp(d, kMinPowerupSeconds, kMaxPowerupSeconds);
}

int GameManager::ShieldDuration() {
  const int d = playerData.shieldDuration;
  if (d >= kMinPowerupSeconds && d <= kMaxPowerupSeconds) return d;
  logOnce(kLoggedShield, "shieldDuration " + std::to_string(d) + " is outside 5-10; using the nearest");
  return std::clamp(d, kMinPowerupSeconds, kMaxPowerupSeconds);
}

platform::Routine GameManager::Score2xHandler() {
  isScore2xInUse = true;
  if (UIManager* ui = uiManager.get()) ui->EnablePowerup(CollectibleTypes::Score2x);
  // Doubled here and halved at the end, so 3 becomes 6 and then 3 again without the old value
  // being kept. Each start needs exactly one halving, either below or in cancelPowerups.
  scoreMultiplier *= 2;
  const auto duration = static_cast<float>(Score2xDuration());
  runtime2xScoreTimer = duration;
  while (runtime2xScoreTimer > 0) {
    runtime2xScoreTimer -= platform::Time::deltaTime();
    // The duration is at least 5, so the division is sound. Time is subtracted first, so the last
    // value passed can be slightly below zero.
    if (UIManager* ui = uiManager.get()) ui->UpdatePowerupTimer(CollectibleTypes::Score2x, runtime2xScoreTimer / duration);
    co_await platform::NextFrame{};
  }
  scoreMultiplier *= 0.5f;
  if (AudioManager* audio = audioManager.get()) audio->PlayPowerupEndSound(CollectibleTypes::Score2x);
  if (LevelController* level = levelController.get()) level->UnlockCollectible(CollectibleTypes::Score2x);
  if (UIManager* ui = uiManager.get()) ui->DisablePowerup(CollectibleTypes::Score2x);
  isScore2xInUse = false;
  score2xInstance = {};
}

// The shield is an extra life lent for its duration: added at the start, taken back at the end.
platform::Routine GameManager::ShieldHandler() {
  isShieldInUse = true;
  playerLives += 1;
  if (UIManager* ui = uiManager.get()) {
    ui->EnablePowerup(CollectibleTypes::Shield);
    ui->UpdateHUDLifeCount(playerLives);
  }
  const auto duration = static_cast<float>(ShieldDuration());
  runtimeShieldTimer = duration;
  while (runtimeShieldTimer > 0) {
    runtimeShieldTimer -= platform::Time::deltaTime();
    if (UIManager* ui = uiManager.get()) ui->UpdatePowerupTimer(CollectibleTypes::Shield, runtimeShieldTimer / duration);
    co_await platform::NextFrame{};
  }
  // isShieldInUse stays set during this extra frame, so a crash in it is still handled by
  // cancelPowerups.
  co_await platform::NextFrame{};
  if (AudioManager* audio = audioManager.get()) audio->PlayPowerupEndSound(CollectibleTypes::Shield);
  // Never takes the last life: 2 becomes 1, but 1 stays 1.
  if (playerLives >= 2) playerLives -= 1;
  // The method is named by text, so the compiler will not notice if the name in LevelController
  // changes.
  if (LevelController* level = levelController.get()) level->invoke("UnlockShieldCollectible", kShieldReturnDelay);
  if (UIManager* ui = uiManager.get()) {
    ui->UpdateHUDLifeCount(playerLives);
    ui->DisablePowerup(CollectibleTypes::Shield);
  }
  isShieldInUse = false;
  shieldInstance = {};
}

void GameManager::cancelPowerups() {
  // Every running power-up ends with the crash; a shield left running would later take away
  // a life it no longer gave.
  crashUnlocks_.clear();
  LevelController* level = levelController.get();
  if (isScore2xInUse && score2xInstance) {
    isScore2xInUse = false;
    // A stopped routine never reaches its closing lines, so the flag, handle and multiplier are
    // put right here.
    stopRoutine(score2xInstance);
    score2xInstance = {};
    scoreMultiplier *= 0.5f;
    crashUnlocks_.push_back(CollectibleTypes::Score2x);
    if (level) level->UnlockCollectible(CollectibleTypes::Score2x);
  }
  if (isShieldInUse && shieldInstance) {
    isShieldInUse = false;
    stopRoutine(shieldInstance);
    shieldInstance = {};
    crashUnlocks_.push_back(CollectibleTypes::Shield);
    if (level) level->UnlockCollectible(CollectibleTypes::Shield);
  }
}

}  // namespace velmora
