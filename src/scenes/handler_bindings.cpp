#include "scenes/handler_bindings.h"

#include <string_view>
#include <utility>

#include "flow/game_manager.h"
#include "meta/shop_manager.h"
#include "platform/core/log.h"
#include "ui/ui_manager.h"

namespace velmora {

namespace {

using Handler = void (GameManager::*)();

// ResumeGame and SetupTheme have overloads: the buttons call the plain forms. Only names a
// button carries belong here (a test walks every screen for both ways of missing); the flow
// pauses and resumes the continue timer itself.
constexpr std::pair<std::string_view, Handler> kHandlers[] = {
    {"StartGame", &GameManager::StartGame},
    {"ResetGame", &GameManager::ResetGame},
    {"ReplayGame", &GameManager::ReplayGame},
    {"QuitGame", &GameManager::QuitGame},
    {"EndScreenExtraRewards", &GameManager::EndScreenExtraRewards},
    {"GiveFreeReward", &GameManager::GiveFreeReward},
    {"_ContinueWithKeyButton", &GameManager::_ContinueWithKeyButton},
    {"_ContinueWithAdsButton", &GameManager::_ContinueWithAdsButton},
    {"_EndGameButton", &GameManager::_EndGameButton},
    {"_ResumeGameButton", &GameManager::_ResumeGameButton},
    {"_CloseExitPanel", &GameManager::_CloseExitPanel},
    {"_StartTutorial", &GameManager::_StartTutorial},
    {"_NextTip", &GameManager::_NextTip},
    {"_PreviousTip", &GameManager::_PreviousTip},
    {"_CloseFirstRunMenu", &GameManager::_CloseFirstRunMenu},
    {"_SelectNextGameMode", &GameManager::_SelectNextGameMode},
    {"_SelectPrevGameMode", &GameManager::_SelectPrevGameMode},
    {"_OpenProfileMenu", &GameManager::_OpenProfileMenu},
    {"_CloseProfileMenu", &GameManager::_CloseProfileMenu},
    {"_OpenAchievementsMenu", &GameManager::_OpenAchievementsMenu},
    {"_OpenLeaderboardsMenu", &GameManager::_OpenLeaderboardsMenu},
    {"_OpenShop", &GameManager::_OpenShop},
    {"_CloseShop", &GameManager::_CloseShop},
    {"_OpenShopPlayerSection", &GameManager::_OpenShopPlayerSection},
    {"_OpenShopThemeSection", &GameManager::_OpenShopThemeSection},
    {"_OpenShopBlockSection", &GameManager::_OpenShopBlockSection},
    {"_OpenShopPowerupSection", &GameManager::_OpenShopPowerupSection},
    {"_Powerup_Score2xUpgrade", &GameManager::_Powerup_Score2xUpgrade},
    {"_Powerup_ShieldUpgrade", &GameManager::_Powerup_ShieldUpgrade},
    {"_OpenChallengesMenu", &GameManager::_OpenChallengesMenu},
    {"_CloseChallengesMenu", &GameManager::_CloseChallengesMenu},
    {"_Challenge1_CompleteByCoin", &GameManager::_Challenge1_CompleteByCoin},
    {"_Challenge2_CompleteByCoin", &GameManager::_Challenge2_CompleteByCoin},
    {"_Challenge3_CompleteByCoin", &GameManager::_Challenge3_CompleteByCoin},
    {"_Challenge1_CompleteByAd", &GameManager::_Challenge1_CompleteByAd},
    {"_Challenge2_CompleteByAd", &GameManager::_Challenge2_CompleteByAd},
    {"_Challenge3_CompleteByAd", &GameManager::_Challenge3_CompleteByAd},
    {"_Settings_MusicToggle", &GameManager::_Settings_MusicToggle},
    {"_Settings_SoundToggle", &GameManager::_Settings_SoundToggle},
    {"_Settings_VibrationToggle", &GameManager::_Settings_VibrationToggle},
    {"_Settings_ControlsToggle", &GameManager::_Settings_ControlsToggle},
    {"_Settings_GraphicsToggle", &GameManager::_Settings_GraphicsToggle},
    {"_Settings_OrientationToggle", &GameManager::_Settings_OrientationToggle},
    {"_OpenSettings", &GameManager::_OpenSettings},
    {"_CloseSettings", &GameManager::_CloseSettings},
    {"_OpenCreditsPanel", &GameManager::_OpenCreditsPanel},
    {"_CloseCreditsPanel", &GameManager::_CloseCreditsPanel},
    {"_OpenHelpPanel", &GameManager::_OpenHelpPanel},
    {"_NextTipHelpPanel", &GameManager::_NextTipHelpPanel},
    {"_PreviousTipHelpPanel", &GameManager::_PreviousTipHelpPanel},
    {"_CloseHelpPanel", &GameManager::_CloseHelpPanel},
    {"_OpenAccessibilityPanel", &GameManager::_OpenAccessibilityPanel},
    {"_CloseAccessibilityPanel", &GameManager::_CloseAccessibilityPanel},
    {"_FreeCoinsButton", &GameManager::_FreeCoinsButton},
    {"_CloseFreeRewardsPanel", &GameManager::_CloseFreeRewardsPanel},
    {"_RateGame", &GameManager::_RateGame},
    {"_NeverRate", &GameManager::_NeverRate},
    {"_AskRatingsLater", &GameManager::_AskRatingsLater},
    {"_UpdateGame", &GameManager::_UpdateGame},
    {"_CloseUpdateAvailablePanel", &GameManager::_CloseUpdateAvailablePanel},
    {"_CloseUpdateDetailsPanel", &GameManager::_CloseUpdateDetailsPanel},
    {"_Setting_Share", &GameManager::_Setting_Share},
    {"_Setting_Rate", &GameManager::_Setting_Rate},
    {"_Setting_MoreGames", &GameManager::_Setting_MoreGames},
    {"_ShareButton", &GameManager::_ShareButton},
};

Handler find(std::string_view name) {
  for (const auto& [handlerName, handler] : kHandlers)
    if (handlerName == name) return handler;
  return nullptr;
}

// The shop's buy button calls the shop directly.
using ShopHandler = void (ShopManager::*)();
constexpr std::pair<std::string_view, ShopHandler> kShopHandlers[] = {
    {"Buy", &ShopManager::Buy},
};

ShopHandler findShop(std::string_view name) {
  for (const auto& [handlerName, handler] : kShopHandlers)
    if (handlerName == name) return handler;
  return nullptr;
}

}  // namespace

std::vector<std::string_view> HandlerNames() {
  std::vector<std::string_view> out;
  for (const auto& entry : kHandlers) out.push_back(entry.first);
  for (const auto& entry : kShopHandlers) out.push_back(entry.first);
  return out;
}

void BindHandlers(UIManager& ui, GameManager& gm) {
  platform::Ref<GameManager> hub = &gm;
  std::string missing;
  for (const ButtonBinding& binding : ui.handlerButtons) {
    platform::Button* button = binding.button.get();
    if (!button) continue;
    Handler handler = find(binding.handler);
    ShopHandler shopHandler = handler ? nullptr : findShop(binding.handler);
    if (ShopManager* shopManager = shopHandler ? gm.getComponent<ShopManager>() : nullptr) {
      platform::Ref<ShopManager> shop = shopManager;
      button->onClick.addListener([shop, shopHandler] {
        if (ShopManager* target = shop.get()) (target->*shopHandler)();
      });
      continue;
    }
    if (!handler) {
      if (missing.find(binding.handler) == std::string::npos) missing += (missing.empty() ? "" : ", ") + binding.handler;
      continue;
    }
    button->onClick.addListener([hub, handler] {
      if (GameManager* target = hub.get()) (target->*handler)();
    });
  }
  if (!missing.empty()) platform::Log::warning("buttons without a handler in the game flow: " + missing);
}

}  // namespace velmora
