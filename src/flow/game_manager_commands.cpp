/*
 * Turns menu button presses into changes of game state and calls on the UI, audio, level, shop,
 * challenge and game service managers. The handlers share playerData, which holds the player's
 * choices and is passed to the UI to draw, and currentGameState, which follows the depth of the
 * menus: Main, then Main_Sub for a screen over it, then Main_Setting_Sub for a panel over the
 * settings. Settings are saved as they change, and the main sub-screens save again on closing
 * before they return through closeMenuToMain. Managers are fetched and tested for null at the
 * point of use, so state changes and saves go ahead without a UI.
 */
#include "flow/game_manager.h"

#include "flow/audio_manager.h"
#include "meta/challenges_manager.h"
#include "meta/play_services_game_center_manager.h"
#include "meta/shop_manager.h"
#include "ui/ui_manager.h"
#include "world/level_controller.h"

// The menus' state changes and their interface live here; the shop's, the challenges' and the
// game service's own steps are their managers' (ShopManager, ChallengesManager,
// PlayServicesGameCenterManager), reached through their instances.

namespace velmora {

namespace {

// Accepts null, so a handler can pass on the pointer it has just fetched before making its own
// test.
void animate(UIManager* ui) {
  if (ui) ui->AnimateButton();
}

}  // namespace

// Shared last step of the closing handlers. They hide their own canvas first; this sets the state
// even when there is no UI, then passes the current playerData on so the main menu is drawn from
// whatever the sub-screen changed.
void GameManager::closeMenuToMain() {
  currentGameState = GameState::Main;
  if (UIManager* ui = uiManager.get()) ui->SetupMainMenu(playerData);
}

// --- main menu and first run ----------------------------------------------------------------

void GameManager::_CloseExitPanel() {
  // Only the panel is taken away: the main menu is not set up again, so closeMenuToMain is not
  // used.
  UIManager* ui = uiManager.get();
  animate(ui);
  if (ui) ui->DisableExitPanelCanvas();
  currentGameState = GameState::Main;
}

// The tutorial does not count as a menu level, so currentGameState stays as it was.
void GameManager::_StartTutorial() {
  UIManager* ui = uiManager.get();
  animate(ui);
  if (ui) ui->EnableTutorialContent();
}

// The flag given to ScrollTutorialContent means backwards: false for the next tip, true for the
// previous one. The help panel's scrolling uses the same convention.
void GameManager::_NextTip() {
  UIManager* ui = uiManager.get();
  animate(ui);
  if (ui) ui->ScrollTutorialContent(false);
}

void GameManager::_PreviousTip() {
  UIManager* ui = uiManager.get();
  animate(ui);
  if (ui) ui->ScrollTutorialContent(true);
}

// Saves before the main menu is set up, as the other closing handlers do, but makes no separate
// call to hide a canvas.
void GameManager::_CloseFirstRunMenu() {
  SaveGame();
  animate(uiManager.get());
  closeMenuToMain();
}

// Only the sign of step matters: above zero goes forward, anything else goes back. The mode is a
// reference into playerData, so the assignment below is already the stored choice when SaveGame,
// SetupLevel and the UI run; keep those calls after it.
void GameManager::cycleGameMode(int step) {
  UIManager* ui = uiManager.get();
  animate(ui);
  int& mode = playerData.selectedDifficulty;
  // A stored value outside the three (a damaged or edited save) counts as Normal, so either
  // button brings it back: next gives Hard, previous gives Easy.
  const int from = mode >= 0 && mode <= 2 ? mode : static_cast<int>(GameMode::Normal);
  // Going back adds 2 instead of subtracting 1, because a negative left side would give a negative
  // remainder. From 0, back gives (0 + 2) % 3 = 2; from 2, next gives (2 + 1) % 3 = 0.
  mode = (from + (step > 0 ? 1 : 2)) % 3;
  SaveGame();
  // SetupLevel is given no mode, so the new one has to be in playerData before this call.
  if (LevelController* level = levelController.get()) level->SetupLevel();
  if (ui) ui->UpdateGameModeUI(playerData);
}

void GameManager::_SelectNextGameMode() { cycleGameMode(1); }
void GameManager::_SelectPrevGameMode() { cycleGameMode(-1); }

void GameManager::_OpenProfileMenu() {
  UIManager* ui = uiManager.get();
  animate(ui);
  if (ui) ui->SetupProfileScreen(playerData);
  currentGameState = GameState::Main_Sub;
}

// Save, hide the canvas, then go to the main menu: the settings and challenges screens close in
// the same order.
void GameManager::_CloseProfileMenu() {
  SaveGame();
  if (UIManager* ui = uiManager.get()) ui->DisableProfileMenuCanvas();
  closeMenuToMain();
}

// The game service's own screens open over the menu (for a signed-in player only).
void GameManager::_OpenAchievementsMenu() {
  // Without a service, or with a player who is not signed in, the button still animates but
  // nothing opens and no message is shown.
  animate(uiManager.get());
  if (PlayServicesGameCenterManager* services = PlayServicesGameCenterManager::Instance())
    if (services->isSignedIn) services->ShowAchivementsUI();
}

void GameManager::_OpenLeaderboardsMenu() {
  animate(uiManager.get());
  if (PlayServicesGameCenterManager* services = PlayServicesGameCenterManager::Instance())
    if (services->isSignedIn) services->ShowLeaderboardUI();
}

// --- shop -----------------------------------------------------------------------------------

void GameManager::_OpenShop() {
  UIManager* ui = uiManager.get();
  animate(ui);
  if (ui) ui->SetupShopMenu();
  // Calls the manager directly and not through the toggleShopSection helper below, so picking the
  // first section does not depend on a visit being open already.
  if (ShopManager* shop = ShopManager::Instance()) shop->ToggleShopSection(ShopType::Player);
  currentGameState = GameState::Main_Sub;
}

void GameManager::_CloseShop() {
  SaveGame();
  if (UIManager* ui = uiManager.get()) ui->DisableShopMenuCanvas();
  closeMenuToMain();
  // The reset comes last, after the shop canvas is off and the main menu has been set up.
  if (ShopManager* shop = ShopManager::Instance()) shop->ResetShop();
}

namespace {

// The tabs switch sections only while the shop is open (not during its close).
void toggleShopSection(ShopType type) {
  if (ShopManager* shop = ShopManager::Instance(); shop && shop->IsVisitOpen()) shop->ToggleShopSection(type);
}

}  // namespace

void GameManager::_OpenShopPlayerSection() { toggleShopSection(ShopType::Player); }
void GameManager::_OpenShopThemeSection() { toggleShopSection(ShopType::Theme); }
void GameManager::_OpenShopBlockSection() { toggleShopSection(ShopType::Block); }
void GameManager::_OpenShopPowerupSection() { toggleShopSection(ShopType::Powerup); }

// The press is only passed on. Neither the balance nor the stored duration is touched here, and
// nothing is saved by this handler.
void GameManager::_Powerup_Score2xUpgrade() {
  animate(uiManager.get());
  if (ShopManager* shop = ShopManager::Instance()) shop->UpgradeScore2x();
}

void GameManager::_Powerup_ShieldUpgrade() {
  animate(uiManager.get());
  if (ShopManager* shop = ShopManager::Instance()) shop->UpgradeShield();
}

// --- challenges -----------------------------------------------------------------------------

void GameManager::_OpenChallengesMenu() {
  UIManager* ui = uiManager.get();
  animate(ui);
  if (ui) ui->SetupChallengesMenu();
  currentGameState = GameState::Main_Sub;
  // Runs after the screen has been set up and the state set. Without a challenges manager the
  // screen still opens, and closing it works as usual.
  if (ChallengesManager* challenges = challengesManager.get()) challenges->SetupChallenges();
}

void GameManager::_CloseChallengesMenu() {
  SaveGame();
  if (UIManager* ui = uiManager.get()) ui->DisableChallengesMenuCanvas();
  closeMenuToMain();
}

// The slot counts from 0. With no challenges manager the press does nothing, while the ad variant
// below answers with a warning.
void GameManager::completeChallengeByCoin(int slot) {
  if (ChallengesManager* challenges = challengesManager.get()) challenges->CompleteWithCoins(slot);
}

void GameManager::completeChallengeByAd(int slot) {
  if (ChallengesManager* challenges = challengesManager.get()) challenges->CompleteWithAd(slot);
  else WarningPopupNotify("No Ads available right now...");
}

// Buttons are numbered from 1 and slots from 0, so button 1 passes 0 and button 3 passes 2.
void GameManager::_Challenge1_CompleteByCoin() { completeChallengeByCoin(0); }
void GameManager::_Challenge2_CompleteByCoin() { completeChallengeByCoin(1); }
void GameManager::_Challenge3_CompleteByCoin() { completeChallengeByCoin(2); }
void GameManager::_Challenge1_CompleteByAd() { completeChallengeByAd(0); }
void GameManager::_Challenge2_CompleteByAd() { completeChallengeByAd(1); }
void GameManager::_Challenge3_CompleteByAd() { completeChallengeByAd(2); }

// --- settings -------------------------------------------------------------------------------

void GameManager::_Settings_MusicToggle() {
  UIManager* ui = uiManager.get();
  animate(ui);
  playerData.isMusicEnabled = !playerData.isMusicEnabled;
  if (AudioManager* audio = audioManager.get()) audio->ToggleMusic(playerData.isMusicEnabled);
  if (ui) ui->MusicToggleUI(playerData.isMusicEnabled);
  SaveGame();
}

// Unlike the music toggle, this does not notify the audio manager; the stored flag is the only
// thing that changes besides the button's look.
void GameManager::_Settings_SoundToggle() {
  UIManager* ui = uiManager.get();
  animate(ui);
  playerData.isSoundEnabled = !playerData.isSoundEnabled;
  if (ui) ui->SoundToggleUI(playerData.isSoundEnabled);
  SaveGame();
}

void GameManager::_Settings_VibrationToggle() {
  UIManager* ui = uiManager.get();
  animate(ui);
  playerData.isVibrationEnabled = !playerData.isVibrationEnabled;
  if (ui) ui->VibrationToggleUI(playerData.isVibrationEnabled);
  SaveGame();
}

// Nothing but the stored flag and the settings screen is updated here; the player controller is
// not told.
void GameManager::_Settings_ControlsToggle() {
  UIManager* ui = uiManager.get();
  animate(ui);
  playerData.alternateControlMode = !playerData.alternateControlMode;
  if (ui) ui->ControlToggleUI(playerData.alternateControlMode);
  SaveGame();
}

void GameManager::_Settings_GraphicsToggle() {
  UIManager* ui = uiManager.get();
  animate(ui);
  playerData.graphicsMode = !playerData.graphicsMode;
  // Applies the new value before the UI shows it and the save stores it. The orientation toggle
  // follows the same order with its own call.
  GraphicsManager(playerData.graphicsMode);
  if (ui) ui->GraphicsToggleUI(playerData.graphicsMode);
  SaveGame();
}

void GameManager::_Settings_OrientationToggle() {
  UIManager* ui = uiManager.get();
  animate(ui);
  playerData.orientationMode = !playerData.orientationMode;
  OrientationManager(playerData.orientationMode);
  if (ui) ui->OrientationToggleUI(playerData.orientationMode);
  SaveGame();
}

void GameManager::_OpenSettings() {
  UIManager* ui = uiManager.get();
  animate(ui);
  if (ui) ui->SetupSettingMenu(playerData);
  currentGameState = GameState::Main_Sub;
}

// Each toggle has saved already, so this save only matters for changes made to the saved data in
// some other way.
void GameManager::_CloseSettings() {
  SaveGame();
  if (UIManager* ui = uiManager.get()) ui->DisableSettingsMenuCanvas();
  closeMenuToMain();
}

// Credits, help and accessibility sit one level below settings, hence Main_Setting_Sub. Closing
// them goes back to Main_Sub and not to Main, because the settings screen is what the player
// returns to. They change nothing in playerData, so they do not save.
void GameManager::_OpenCreditsPanel() {
  if (UIManager* ui = uiManager.get()) ui->SetupCreditsPanel();
  currentGameState = GameState::Main_Setting_Sub;
}

void GameManager::_CloseCreditsPanel() {
  if (UIManager* ui = uiManager.get()) {
    // Settings come back before the panel goes, so there is no point between the two calls at
    // which both have been switched off. The help and accessibility panels keep this order.
    ui->EnableSettingsMenuCanvasFromSubMenu();
    ui->DisableCreditsPanel();
  }
  currentGameState = GameState::Main_Sub;
}

void GameManager::_OpenHelpPanel() {
  if (UIManager* ui = uiManager.get()) ui->SetupHelpPanel();
  currentGameState = GameState::Main_Setting_Sub;
}

void GameManager::_NextTipHelpPanel() {
  if (UIManager* ui = uiManager.get()) ui->ScrollHelpContent(false);
}

void GameManager::_PreviousTipHelpPanel() {
  if (UIManager* ui = uiManager.get()) ui->ScrollHelpContent(true);
}

void GameManager::_CloseHelpPanel() {
  if (UIManager* ui = uiManager.get()) {
    ui->EnableSettingsMenuCanvasFromSubMenu();
    ui->DisableHelpPanel();
  }
  currentGameState = GameState::Main_Sub;
}

void GameManager::_OpenAccessibilityPanel() {
  if (UIManager* ui = uiManager.get()) ui->SetupAccessibilityPanel();
  currentGameState = GameState::Main_Setting_Sub;
}

void GameManager::_CloseAccessibilityPanel() {
  if (UIManager* ui = uiManager.get()) {
    ui->EnableSettingsMenuCanvasFromSubMenu();
    ui->DisableAccessibilityPanel();
  }
  currentGameState = GameState::Main_Sub;
}

// --- free rewards ---------------------------------------------------------------------------

void GameManager::_FreeCoinsButton() { animate(uiManager.get()); }
void GameManager::_FreeRewardVideoButton() {}
// Sets up the main menu again but leaves currentGameState alone, unlike closeMenuToMain.
void GameManager::_CloseFreeRewardsPanel() {
  if (UIManager* ui = uiManager.get()) ui->SetupMainMenu(playerData);
}

// --- forwarding -----------------------------------------------------------------------------

void GameManager::ChallengePopupNotify(const std::string& text) {
  // Forwarders such as this one let other code raise popups and sounds through GameManager without
  // holding the UI or audio manager. With that manager absent, the request is dropped silently.
  if (UIManager* ui = uiManager.get()) ui->EnableChallengePopup(text);
}

void GameManager::WarningPopupNotify(const std::string& text) {
  if (UIManager* ui = uiManager.get()) ui->EnableWarningPopup(text);
}

// Sound and popup are independent: either one still happens when the other's manager is absent.
void GameManager::UnlockPopupNotify(const std::string& imageToShow, ShopType shopType) {
  if (AudioManager* audio = audioManager.get()) audio->PlayUnlockSound();
  if (UIManager* ui = uiManager.get()) ui->EnableShopUnlockedPopup(imageToShow, shopType);
}

void GameManager::ScoreMultiplierPopupNotify() {
  if (UIManager* ui = uiManager.get()) ui->EnableScoreMultiplierPopup();
}

// Animates the button it is given, whereas the menu handlers use the overload without an argument.
void GameManager::AnimateButtonCaller(platform::SceneObject* button) {
  if (UIManager* ui = uiManager.get()) ui->AnimateButton(button);
}

void GameManager::AnimateButtonPopup(platform::SceneObject* button) {
  if (UIManager* ui = uiManager.get()) ui->ButtonPop(button);
}

void GameManager::AnimateButtonShake(platform::SceneObject* button) {
  if (UIManager* ui = uiManager.get()) ui->ButtonShake(button);
}

void GameManager::PlayUISoundEffect() {
  if (AudioManager* audio = audioManager.get()) audio->PlayUISound();
}

void GameManager::PlayUIDenySoundEffect() {
  if (AudioManager* audio = audioManager.get()) audio->PlayUIDenySound();
}

void GameManager::PlayRewardSoundEffect() {
  if (AudioManager* audio = audioManager.get()) audio->PlayRewardSound();
}

// A routine left from an earlier call is stopped and its handle cleared before the prompt is
// enabled, so it cannot act on the new prompt and is not stopped a second time later.
void GameManager::SetupTapToStart() {
  if (tapToStartInstance_) stopRoutine(tapToStartInstance_);
  tapToStartInstance_ = {};
  tapToStartEnabled = true;
  if (UIManager* ui = uiManager.get()) ui->EnableTapToStart();
}

}  // namespace velmora
