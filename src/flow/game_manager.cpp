#include "flow/game_manager.h"

#include "data/comfort_settings.h"
#include "data/database_manager.h"
#include "data/game_config.h"
#include "flow/audio_manager.h"
#include "meta/challenges_manager.h"
#include "platform/services/auto_pause.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/post_processing.h"
#include "platform/services/game_service.h"
#include "platform/services/preferences.h"
#include "ui/ui_manager.h"
#include "world/camera_controller.h"
#include "world/level_controller.h"
#include "world/player_controller.h"

namespace velmora {

void GameManager::Awake() {
  if (!registerInstance(this)) return;
  RunHost::Register(this);
  MetaHost::Register(this);
  crashUnlocks_.reserve(static_cast<size_t>(CollectibleTypes::NumberOfTypes));
  collectedCollectibles.reserve(16);
  currencyBundles.reserve(16);
  findCollaborators();
}

platform::Camera* GameManager::MainCamera() const { return mainCamera.get(); }
platform::PostProcessVolume* GameManager::Volume() const { return volume.get(); }

void GameManager::findCollaborators() {
  if (!uiManager) uiManager = getComponent<UIManager>();
  if (!dbManager) dbManager = getComponent<DatabaseManager>();
  if (!dbManager) dbManager = DatabaseManager::Instance();
  if (!audioManager) audioManager = AudioManager::Instance();
  if (!audioManager) audioManager = engine().findObjectOfType<AudioManager>(true);
  if (!levelController) levelController = getComponent<LevelController>();
  if (!challengesManager) challengesManager = getComponent<ChallengesManager>();
  if (ChallengesManager* challenges = challengesManager.get())
    if (!challenges->gameManager) challenges->gameManager = this;
  if (!pController && player) pController = player->getComponent<PlayerController>();
  if (!pController) pController = engine().findObjectOfType<PlayerController>(true);
  if (!player && pController) player = pController->gameObject();
  // The world's components would otherwise find the hub on their own first frames, which may
  // come after this one's set-up: hand them their references now.
  if (LevelController* level = levelController.get()) {
    if (!level->gameManager) level->gameManager = this;
    if (!level->pController) level->pController = pController;
  }
  if (PlayerController* avatar = pController.get()) {
    if (!avatar->levelController) avatar->levelController = levelController;
    if (!avatar->audioManager) avatar->audioManager = audioManager.get();
  }
  for (platform::Camera* camera : {portraitCamera.get(), landscapeCamera.get()}) {
    if (!camera) continue;
    if (auto* follow = camera->gameObject()->getComponent<CameraController>()) {
      if (!follow->gameManager) follow->gameManager = this;
      if (!follow->levelController) follow->levelController = levelController;
    }
  }
}

GameConfig* GameManager::config() const { return GameConfig::Instance(); }

void GameManager::logOnce(unsigned flag, const std::string& line) {
  if (loggedFlags_ & flag) return;
  loggedFlags_ |= flag;
  platform::Log::warning(line);
}

void GameManager::Start() {
  findCollaborators();
  isGameStarted = false;
  disableContinueTimer = false;
  // A scene without the save (the world's own test scene) sets itself up.
  if (!config()) return;
  setUp_ = true;
  GameSetup();
}

void GameManager::Update() {
  // A run, with its continue and resume screens, pauses when the player is called away; the
  // menus go on as they are.
  platform::AutoPause::setArmed(currentGameState == GameState::Game);
  if (awaitingFirstPress_ && PlayerController::InputHeld()) StartFlight();
  if (isGameStarted) {
    currentScore += platform::Time::deltaTime() * scoreMultiplier;
    if (UIManager* ui = uiManager.get()) ui->UpdateScoreinHUD(currentScore);
    // The world's own scene (no save, no set-up) keeps the corridor's unlocks to itself.
    if (LevelController* level = setUp_ ? levelController.get() : nullptr) {
      if (playerLives >= 2 && level->IsUnlocked(CollectibleTypes::ExtraLife)) {
        level->LockCollectible(CollectibleTypes::ExtraLife);
      } else if (playerLives == 1 && currentScore > 100 && !level->IsUnlocked(CollectibleTypes::Shield) &&
                 playerData.selectedDifficulty != static_cast<int>(GameMode::Hard)) {
        level->UnlockCollectible(CollectibleTypes::ExtraLife);
      }
    }
    if (setUp_) DifficultyMultiplier();
    return;
  }
  // A palette picked on the accessibility page shows at once, behind the menus.
  if (setUp_ && ColorVisionPreference() != appliedVision_) applyPalettes(true);
  // An announcement shows over any menu; over a run's screens (continue, resume, end, the
  // rating prompt) it would take the player's choice away, so it waits for the menu.
  const bool inMenu = currentGameState == GameState::Exit || currentGameState == GameState::Main ||
                      currentGameState == GameState::Main_Sub || currentGameState == GameState::Main_Setting_Sub;
  if (isUpdateAvailable && inMenu) {
    if (GameConfig* c = config()) c->SetUpdateVersion(getRequestResult);
    if (UIManager* ui = uiManager.get()) ui->SetupUpdateAvailablePanel();
    currentGameState = GameState::Main_Sub;
    isUpdateAvailable = false;
  }
  if (platform::Input::backKeyPressed()) {
    // The game service's own screen sits over the menu: the back key closes it first.
    platform::GameService& services = platform::GameServices::get();
    if (services.isUIOpen()) services.closeUI();
    else BackKey();
  }
}

void GameManager::BackKey() {
  UIManager* ui = uiManager.get();
  switch (currentGameState) {
    case GameState::Pre:
    case GameState::Game:
      break;
    case GameState::Exit:
      currentGameState = GameState::Main;
      if (ui) ui->DisableExitPanelCanvas();
      break;
    case GameState::Main:
      currentGameState = GameState::Exit;
      if (ui) ui->SetupExitPanel();
      break;
    case GameState::Main_Sub:
      currentGameState = GameState::Main;
      SaveGame();
      if (ui) ui->SetupMainMenu(playerData);
      break;
    case GameState::Main_Setting_Sub:
      if (ui && ui->CloseControlsPanel()) break;
      currentGameState = GameState::Main_Sub;
      if (ui) ui->SetupSettingMenu(playerData);
      break;
    case GameState::Pre_End:
      _AskRatingsLater();
      break;
    case GameState::End:
      ResetGame();
      break;
  }
}

void GameManager::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) {
    inBackground = true;
    // A phone may end the game in the background: what the run gave so far must be on disk.
    SaveGame();
    save_.flush();
    return;
  }
  if (!inBackground) {
    if (GameConfig* c = config()) {
      c->SetCurrentSessionGames(0);
      platform::Preferences::setInt(prefs::ratingAskedOnce, c->GetRateGameTracker() == -1 ? 1 : 0);
    }
  }
  inBackground = false;
}

void GameManager::OnApplicationPause(bool paused) {
  if (!paused) return;
  SaveGame();
  save_.flush();
}

void GameManager::OnApplicationQuit() {
  if (GameConfig* c = config()) c->SetCurrentSessionGames(0);
  SaveGame();
  save_.flush();
}

// A scene unload between a change and the frame's end must not lose it.
void GameManager::OnDestroy() { save_.flush(); }

}  // namespace velmora
