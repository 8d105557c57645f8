#include "ui/ui_manager.h"

#include "data/player_data.h"

namespace velmora {

UIManager::UIManager() = default;

void UIManager::Awake() {}
void UIManager::Start() {}

bool UIManager::IsSectionOpen(UISections) const { return false; }

std::vector<platform::Button*> UIManager::HandlerButtons(std::string_view handler) const {
  std::vector<platform::Button*> out;
  for (const auto& b : handlerButtons)
    if (b.handler == handler && b.button) out.push_back(b.button.get());
  return out;
}

void UIManager::CanvasSetup(UISections /*section*/) {}
void UIManager::UpdateUIForPortrait() {}
void UIManager::UpdateUIForLandscape() {}
void UIManager::SetupExitPanel() {}
void UIManager::EnableExitPanelCanvas() {}
void UIManager::DisableExitPanelCanvas() {}
void UIManager::SetupCurrencyPanelCanvas() {}
void UIManager::EnableCurrencyPanelCanvas() {}
void UIManager::DisableCurrencyPanelCanvas() {}
void UIManager::EnableCurrencyPanel(int /*keys*/, int /*currency*/) {}
void UIManager::DisableCurrencyPanel() {}
void UIManager::UpdateCurrency(int /*currency*/) {}
void UIManager::EnableFreeRewardsButton() {}
void UIManager::DisableFreeRewardsButton() {}
void UIManager::SetupFreeRewardPanel(CollectibleTypes /*type*/, int /*val*/) {}
void UIManager::EnableFreeRewardPanel() {}
void UIManager::DisableFreeRewardPanel() {}
void UIManager::EnableMainCanvas() {}
void UIManager::DisableMainCanvas() {}
void UIManager::EnableGameHUDCanvas() {}
void UIManager::DisableGameHUDCanvas() {}
void UIManager::EnableNotificationCanvas() {}
void UIManager::DisableNotificationCanvas() {}
void UIManager::SetupGameHUD(float /*currentScore*/, int /*lifeCount*/, int /*coinCount*/) {}
void UIManager::ResetGameHUDCanvas() {}
void UIManager::EnableGameHUD() {}
void UIManager::DisableGameHUD() {}
void UIManager::UpdateScoreinHUD(float /*currentScore*/) {}
void UIManager::UpdateHUDLifeCount(int /*life*/) {}
void UIManager::UpdateHUDcurrencyCount(int /*currency*/) {}
void UIManager::EnablePowerup(CollectibleTypes /*type*/) {}
void UIManager::UpdatePowerupTimer(CollectibleTypes /*type*/, float /*val*/) {}
void UIManager::DisablePowerup(CollectibleTypes /*type*/) {}
void UIManager::DisableAllPowerups() {}
void UIManager::SetupContinueScreen(const PlayerData& /*playerData*/) {}
void UIManager::EnableContinueScreen() {}
void UIManager::DisableContinueScreen() {}
void UIManager::ContinueTimerUpdate(float /*count*/) {}
void UIManager::EnableContinueWithKeyButton(int /*keysRequired*/) {}
void UIManager::DisableContinueWithKeyButton(int /*keysReuired*/) {}
void UIManager::SetContinueWithKeysButton(bool /*enabled*/, int /*keysRequired*/) {}
void UIManager::EnableContinueWithVideoButton() {}
void UIManager::DisableContinueWithVideoButton() {}
void UIManager::SetupResumeScreen() {}
void UIManager::EnableResumeScreen() {}
void UIManager::ResumeGameTimerSetup() {}
void UIManager::ResumeTimerUpdate(float /*count*/) {}
void UIManager::DisableResumeScreen() {}
void UIManager::SetupEndScreen(const PlayerData& /*playerData*/, float /*currentScore*/, int /*scoreCurrency*/, int /*bundleCurrency*/) {}
void UIManager::ResetEndScreenCanvas() {}
void UIManager::EnableEndScreenCanvas() {}
void UIManager::DisableEndScreenCanvas() {}
void UIManager::EnableDoubleRewardButton() {}
void UIManager::DisableDoubleRewardButton() {}
void UIManager::SetupMainMenu(const PlayerData& /*playerData*/) {}
void UIManager::UpdateGameModeUI(const PlayerData& /*playerData*/) {}
void UIManager::EnableMainMenu() {}
void UIManager::DisableMainMenu() {}
void UIManager::ResetMainCanvas() {}
void UIManager::EnableTapToStart() {}
void UIManager::DisableTapToStart() {}
void UIManager::SetupFirstRunMenu() {}
void UIManager::EnableFirstRunMenuCanvas() {}
void UIManager::DisableFirstRunMenuCanvas() {}
void UIManager::EnableTutorialContent() {}
void UIManager::ScrollTutorialContent(bool /*goBack*/) {}
void UIManager::EnableTutorialEndContent() {}
void UIManager::SetupProfileScreen(const PlayerData& /*playerData*/) {}
void UIManager::EnableProfileMenuCanvas(const PlayerData& /*playerData*/) {}
void UIManager::DisableProfileMenuCanvas() {}
void UIManager::SetupShopMenu() {}
void UIManager::EnableShopMenuCanvas() {}
void UIManager::DisableShopMenuCanvas() {}
void UIManager::SetupChallengesMenu() {}
void UIManager::EnableChallengesMenuCanvas() {}
void UIManager::DisableChallengesMenuCanvas() {}
void UIManager::SetupSettingMenu(const PlayerData& /*playerData*/) {}
void UIManager::MusicToggleUI(bool /*toggle*/) {}
void UIManager::SoundToggleUI(bool /*toggle*/) {}
void UIManager::VibrationToggleUI(bool /*toggle*/) {}
void UIManager::ControlToggleUI(bool /*toggle*/) {}
void UIManager::GraphicsToggleUI(bool /*toggle*/) {}
void UIManager::OrientationToggleUI(bool /*toggle*/) {}
void UIManager::EnableSettingsMenuCanvas() {}
void UIManager::DisableSettingsMenuCanvas() {}
void UIManager::EnableSettingsMenuCanvasFromSubMenu() {}
void UIManager::DisableSettingsMenuCanvasFromSubMenu() {}
void UIManager::SetupHelpPanel() {}
void UIManager::EnableHelpPanel() {}
void UIManager::DisableHelpPanel() {}
void UIManager::ScrollHelpContent(bool /*goBack*/) {}
void UIManager::SetupCreditsPanel() {}
void UIManager::EnableCreditsPanel() {}
void UIManager::DisableCreditsPanel() {}
void UIManager::SetupUpdateAvailablePanel() {}
void UIManager::EnableUpdateAvailablePanel() {}
void UIManager::SetupUpdateDetailsPanel() {}
void UIManager::EnableUpdateDetailsPanel() {}
void UIManager::SetupRateUsPanel() {}
void UIManager::EnableRateUsPanel() {}
void UIManager::DisableUpdateAvailablePanel() {}
void UIManager::DisableUpdateDetailsPanel() {}
void UIManager::DisableRateUsPanel() {}
void UIManager::EnableTweenTool(SceneObject* /*canvas*/, SceneObject* /*menu*/) {}
void UIManager::DisableTweenTool(SceneObject* /*canvas*/, SceneObject* /*menu*/) {}
void UIManager::EnableTweenTool(UISections /*section*/, SceneObject* /*canvas*/, SceneObject* /*menu*/) {}
void UIManager::DisableTweenTool(UISections /*section*/, SceneObject* /*canvas*/, SceneObject* /*menu*/) {}
void UIManager::EnableChallengePopup(std::string /*challengeText*/) {}
void UIManager::EnableWarningPopup(std::string /*warningText*/) {}
void UIManager::EnableShopUnlockedPopup(std::string /*imageToShow*/, ShopType /*shopType*/) {}
void UIManager::EnableScoreMultiplierPopup() {}
void UIManager::AnimateButton() {}
void UIManager::AnimateButton(float /*duration*/, int /*vibrate*/, float /*elasticity*/) {}
void UIManager::AnimateButton(SceneObject* /*button*/) {}
void UIManager::ButtonPop(SceneObject* /*button*/) {}
void UIManager::ButtonShake(SceneObject* /*button*/) {}
void UIManager::TapTextLoop(SceneObject* /*textLabel*/) {}
platform::Routine UIManager::CustomImageCornerTween(Ref<platform::Image>, float) { co_return; }

}  // namespace velmora
