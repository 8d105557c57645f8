#pragma once
// UIManager: the one component that owns every screen of the game.
//
// The screens are grouped in thirteen sections (UISections). Each has a screen layer (a root
// canvas, the field ending in `Canvas`) and one or more panels in it. The game flow never
// switches a layer itself: it calls a Setup operation, which closes every other open section
// (CanvasSetup) and then fills and opens its own. Which section is open is read from the
// layers' own active flags; the manager keeps no other state.
//
// Files, by concern (all share this header):
//   ui_manager.cpp             life cycle, CanvasSetup, orientation layouts, exit panel
//   ui_manager_currency.cpp    currency panel, free-rewards button and panel
//   ui_manager_hud.cpp         HUD, continue, resume and end screens
//   ui_manager_menus.cpp       main menu, first run, profile, shop/challenges shells, settings
//   ui_manager_panels.cpp      help, credits, accessibility, the three notification panels, paging
//   ui_manager_tween_tool.cpp  open/close animations of layers and panels, corner routine
//   ui_manager_feedback.cpp    popups, button feedback, tap-to-start pulse
//
// Every reference below is bound by the screen builders (ui_builder.h) and may read as absent:
// an operation whose widget is missing does nothing for that widget.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/game_types.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"
#include "platform/core/singleton.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "ui/button_binding.h"
#include "ui/game_view.h"
#include "ui/main_menu_content.h"
#include "ui/powerup.h"
#include "ui/setting_option.h"

namespace velmora {

class AccessibilityPage;
class PlayerData;

class UIManager final : public platform::Component, public platform::Singleton<UIManager> {
 public:
  template <class T>
  using Ref = platform::Ref<T>;
  using SceneObject = platform::SceneObject;

  UIManager();

  // The game seen by the screens (the multiplier popup, the orientation of the section
  // animations). The view must be a component; it reads as absent once destroyed.
  template <class T>
  void SetGameView(T* view) {
    gameViewObject_ = static_cast<platform::Component*>(view);
    gameView_ = view;
  }
  const GameView* gameView() const { return gameViewObject_ ? gameView_ : nullptr; }

  // The buttons the scene builder binds to the game flow's handlers, by handler name.
  std::vector<ButtonBinding> handlerButtons;
  // Where the menus' panels put their parts for each orientation (true: landscape), run by
  // applyLayout after the layers' references are set. `layer` is the screen layer the parts
  // stand on (null: every layer's): a wide window whose interface is too large for a layer's
  // wide panel lays that layer out as upright.
  struct PanelArrangement {
    Ref<SceneObject> layer;
    std::function<void(bool)> arrange;
  };
  std::vector<PanelArrangement> panelArrangements;
  // Every button bound to `handler` (the main menu's appear once per orientation).
  std::vector<platform::Button*> HandlerButtons(std::string_view handler) const;

  // --- sections and layout (ui_manager.cpp) -------------------------------------------
  void CanvasSetup(UISections section);
  void UpdateUIForPortrait();
  void UpdateUIForLandscape();
  // Whether a section's screen layer is active now (its own flag).
  bool IsSectionOpen(UISections section) const;
  // The section's name as the enum spells it ("GameHUD").
  static std::string_view SectionName(UISections section);
  void SetupExitPanel();
  void EnableExitPanelCanvas();
  void DisableExitPanelCanvas();

  // --- currency (ui_manager_currency.cpp) ----------------------------------------------
  void SetupCurrencyPanelCanvas();
  void EnableCurrencyPanelCanvas();
  void DisableCurrencyPanelCanvas();
  void EnableCurrencyPanel(int keys, int currency);
  void DisableCurrencyPanel();
  void UpdateCurrency(int currency);
  void EnableFreeRewardsButton();
  void DisableFreeRewardsButton();
  void SetupFreeRewardPanel(CollectibleTypes type, int val);
  void EnableFreeRewardPanel();
  void DisableFreeRewardPanel();

  void EnableMainCanvas();
  void DisableMainCanvas();
  void EnableGameHUDCanvas();
  void DisableGameHUDCanvas();
  void EnableNotificationCanvas();
  void DisableNotificationCanvas();

  // --- HUD, continue, resume, end (ui_manager_hud.cpp) ----------------------------------
  void SetupGameHUD(float currentScore, int lifeCount, int coinCount);
  void ResetGameHUDCanvas();
  void EnableGameHUD();
  void DisableGameHUD();
  void UpdateScoreinHUD(float currentScore);
  void UpdateHUDLifeCount(int life);
  void UpdateHUDcurrencyCount(int currency);
  void EnablePowerup(CollectibleTypes type);
  void UpdatePowerupTimer(CollectibleTypes type, float val);
  void DisablePowerup(CollectibleTypes type);
  void DisableAllPowerups();
  // "Hold to climb", while the run waits for its first press.
  void EnableHoldPrompt();
  void DisableHoldPrompt();

  void SetupContinueScreen(const PlayerData& playerData);
  void EnableContinueScreen();
  void DisableContinueScreen();
  void ContinueTimerUpdate(float count);
  void EnableContinueWithKeyButton(int keysRequired);
  void DisableContinueWithKeyButton(int keysReuired);
  // Enable or Disable of the key button in one call.
  void SetContinueWithKeysButton(bool enabled, int keysRequired);
  void EnableContinueWithVideoButton();
  void DisableContinueWithVideoButton();
  void SetupResumeScreen();
  void EnableResumeScreen();
  void ResumeGameTimerSetup();
  void ResumeTimerUpdate(float count);
  void DisableResumeScreen();

  void SetupEndScreen(const PlayerData& playerData, float currentScore, int scoreCurrency, int bundleCurrency);
  void ResetEndScreenCanvas();
  void EnableEndScreenCanvas();
  void DisableEndScreenCanvas();
  void EnableDoubleRewardButton();
  void DisableDoubleRewardButton();

  // --- menus (ui_manager_menus.cpp) ------------------------------------------------------
  void SetupMainMenu(const PlayerData& playerData);
  void UpdateGameModeUI(const PlayerData& playerData);
  void EnableMainMenu();
  void DisableMainMenu();
  void ResetMainCanvas();
  void EnableTapToStart();
  void DisableTapToStart();

  void SetupFirstRunMenu();
  void EnableFirstRunMenuCanvas();
  void DisableFirstRunMenuCanvas();
  void EnableTutorialContent();
  void ScrollTutorialContent(bool goBack);
  void EnableTutorialEndContent();

  void SetupProfileScreen(const PlayerData& playerData);
  void EnableProfileMenuCanvas(const PlayerData& playerData);
  void DisableProfileMenuCanvas();
  void SetupShopMenu();
  void EnableShopMenuCanvas();
  void DisableShopMenuCanvas();
  void SetupChallengesMenu();
  void EnableChallengesMenuCanvas();
  void DisableChallengesMenuCanvas();

  void SetupSettingMenu(const PlayerData& playerData);
  void MusicToggleUI(bool toggle);
  void SoundToggleUI(bool toggle);
  void VibrationToggleUI(bool toggle);
  void ControlToggleUI(bool toggle);
  void GraphicsToggleUI(bool toggle);
  void OrientationToggleUI(bool toggle);
  void EnableSettingsMenuCanvas();
  void DisableSettingsMenuCanvas();
  void EnableSettingsMenuCanvasFromSubMenu();
  void DisableSettingsMenuCanvasFromSubMenu();

  // --- help, credits, notifications (ui_manager_panels.cpp) --------------------------------
  void SetupHelpPanel();
  void EnableHelpPanel();
  void DisableHelpPanel();
  void ScrollHelpContent(bool goBack);
  void SetupCreditsPanel();
  void EnableCreditsPanel();
  void DisableCreditsPanel();
  // The accessibility page, a sub-page of the settings like help and credits (not one of the
  // sections: CanvasSetup closes it whatever section it opens).
  void SetupAccessibilityPanel();
  void EnableAccessibilityPanel();
  void DisableAccessibilityPanel();
  bool IsAccessibilityPanelOpen() const;
  // The back key closes the controls' dialog before the page under it: true when it did.
  bool CloseControlsPanel();

  void SetupUpdateAvailablePanel();
  void EnableUpdateAvailablePanel();
  void SetupUpdateDetailsPanel();
  void EnableUpdateDetailsPanel();
  void SetupRateUsPanel();
  void EnableRateUsPanel();
  void DisableUpdateAvailablePanel();
  void DisableUpdateDetailsPanel();
  void DisableRateUsPanel();

  // --- animations (ui_manager_tween_tool.cpp) -------------------------------------------
  // Open a layer and its panel growing in place; close them shrinking in place (the layer
  // goes off 0.35 s later). Either first stops the layer's running open or close, so a
  // reopen is never undone by an earlier close; the panel takes no clicks once it closes.
  void EnableTweenTool(SceneObject* canvas, SceneObject* menu);
  void DisableTweenTool(SceneObject* canvas, SceneObject* menu);
  // The four main-menu sections grow out of their button and fold back into it.
  void EnableTweenTool(UISections section, SceneObject* canvas, SceneObject* menu);
  void DisableTweenTool(UISections section, SceneObject* canvas, SceneObject* menu);
  // Timed routine: rounds the corners of `image` over `duration` seconds (start it on this).
  platform::Routine CustomImageCornerTween(Ref<platform::Image> image, float duration);

  // --- popups and feedback (ui_manager_feedback.cpp) ----------------------------------
  void EnableChallengePopup(std::string challengeText);
  void EnableWarningPopup(std::string warningText);
  // imageToShow: a sprite resource path.
  void EnableShopUnlockedPopup(std::string imageToShow, ShopType shopType);
  void EnableScoreMultiplierPopup();
  // Where a shared picture or text went (several lines, wrapped).
  void EnableSharePopup(std::string shareText);
  void AnimateButton();
  void AnimateButton(float duration, int vibrate, float elasticity);
  void AnimateButton(SceneObject* button);
  void ButtonPop(SceneObject* button);
  void ButtonShake(SceneObject* button);
  void TapTextLoop(SceneObject* textLabel);

  void Awake() override;
  void Start() override;
  // In landscape, lays the panels out again when the window or the interface scale changed
  // (late: after the frame's own changes of the scale have settled).
  void LateUpdate() override;

  // --- fields ----------------------------------------------------------------------------
  // Sections (5.1).
  Ref<SceneObject> exitPanelCanvas, exitPanel;
  Ref<SceneObject> currencyPanelCanvas, currencyPanel;
  Ref<platform::Text> currencyTextUI, keysTextUI;
  Ref<platform::Button> freeRewardsButton;
  Ref<SceneObject> mainCanvas;
  MainMenuContent portrait, landscape;
  MainMenuContent* primary = &portrait;

  // HUD, continue, resume, end (5.2).
  Ref<SceneObject> gameHUDCanvas, gameHUD;
  Ref<platform::Text> scoreTextUI, healthHUDTextUI, currencyHUDTextUI;
  // The dark backings behind those three, sized to their text as it changes.
  Ref<platform::Image> scoreBackingUI, healthBackingUI, currencyBackingUI;
  Ref<platform::Text> holdPromptTextUI;
  // Where the game flow writes the load's target score (its TargetTxt); kept across HUD resets.
  Ref<platform::Text> targetScoreTextUI;
  Ref<SceneObject> powerupHolder;
  Powerup score2x, shield;
  Ref<SceneObject> continueScreen, continuePanel;
  Ref<platform::Text> continueTimerTextUI;
  Ref<SceneObject> continueScreenButtons;
  Ref<platform::Button> continueWithVideoButton;
  Ref<platform::Text> watchAdLabelTextUI;
  Ref<platform::Button> continueWithKeyButton;
  Ref<platform::Text> keyCountLabelTextUI;
  Ref<SceneObject> resumeScreen, resumeScreenButton;
  Ref<platform::Text> resumetimerTextUI;
  Ref<SceneObject> endScreenCanvas;
  // The popups' layer (challenge done, warnings, unlocks, the multiplier, the share notice).
  Ref<SceneObject> popupCanvas;
  Ref<platform::RectTransform> endScreenPanel;
  // The game flow's SatAnim: shown when a run reaches the target score.
  Ref<SceneObject> targetReachedMark;
  Ref<platform::Text> endScreenTextUI, endScreenScoreTextUI, endScreenHighscoreTextUI;
  Ref<platform::Text> endScreenScoreCurrencyTextUI, endScreenBundleCurrencyTextUI;
  Ref<platform::Button> doubleRewardButton;
  std::string generalEndText = "Your Score";
  std::string newHighscoreText = "New Highscore";
  std::string endScreenHighscoreLabel = "Best:";

  // Menus and panels (5.3).
  Ref<SceneObject> firstRunMenuCanvas, firstRunMenu;
  Ref<SceneObject> tutorialStartSection, tutorialContentHolder, tutorialEndSection;
  Ref<SceneObject> previousButton, nextButton;
  Ref<SceneObject> profileMenuCanvas, profileMenu;
  Ref<platform::Text> highScoreEasyProfileTextUI, highScoreProfileTextUI, highScoreHardProfileTextUI;
  Ref<platform::Text> currencyProfileTextUI, keysProfileTextUI;
  Ref<platform::Text> gamesPlayedProfileTextUI, powerupsCollectedProfileTextUI;
  Ref<SceneObject> shopMenuCanvas, shopMenu, challengesMenuCanvas, challengesMenu;
  Ref<SceneObject> settingsMenuCanvas, settingsMenu;
  Ref<platform::Text> SettingVersionTextUI;
  SettingOption music, sound, vibration, controls, graphics, orientation;
  Ref<SceneObject> helpPanelCanvas, helpPanel, helpContentHolder;
  Ref<SceneObject> helpPanelPreviousButton, helpPanelNextButton;
  Ref<SceneObject> creditsPanelCanvas, creditsPanel;
  Ref<SceneObject> accessibilityPanelCanvas, accessibilityPanel;
  Ref<AccessibilityPage> accessibilityPage;
  Ref<SceneObject> notificationCanvas;
  Ref<SceneObject> updateAvailablePanel, updateDetailsPanel, rateUsPanel;
  Ref<SceneObject> freeRewardPanel;
  Ref<platform::Text> FreeRewardValueTextUI;
  Ref<platform::Image> freeRewardTypeIcon;
  std::string currencyIcon, keyIcon;  // sprite resource paths

  // Popups (5.4).
  Ref<platform::RectTransform> challengePopup, warningPopup, unlockedPopup, scoreMultiplierPopup;
  Ref<platform::RectTransform> sharePopup;

 private:
  struct RestPosition {
    platform::Handle object;
    platform::Vector2 position;
  };
  // The rest position recorded for a rectangle (recorded now when it has none).
  static platform::Vector2 restOf(std::vector<RestPosition>& rests, platform::RectTransform& rect);

  SceneObject* layerOf(UISections section) const;
  // The layers whose panels may take their narrow places.
  std::vector<SceneObject*> narrowingLayers() const;
  // The end screen's dialog sized for the orientation, the room across and the extra reward.
  void sizeEndScreenPanel(bool extraReward);
  bool extraRewardShown() const;
  void closeSection(UISections section);
  void applyLayout(bool landscapeMode);
  // Whether a layer's wide panel, needing `need` units across, fits the window's width at the
  // interface scale in force (else the layer takes its upright arrangement, which scrolls up
  // and down only).
  bool wideFits(const Ref<SceneObject>& layer, platform::Vector2 need) const;
  bool landscapeInRecord() const;
  platform::Button* sectionButton(UISections section, bool landscapeMode) const;
  // Stops the running open or close of a layer and its panel, without their end steps.
  void stopPanel(SceneObject& canvas, SceneObject& menu);
  void showMenuButtons();
  // The corner routine of a closing panel, remembered so that a reopen can stop it: value
  // animations die with a kill, a routine does not.
  void roundCorners(platform::Image& body);
  void stopCornerRound(platform::Image& body);
  platform::RectTransform* startPopup(const Ref<platform::RectTransform>& popup);
  // Ends every popup's run and puts it back at its rest place, out of sight.
  void hidePopups();
  // Stops the feedback running on a button and puts it back at scale 1 and its rest position.
  platform::RectTransform* restoreButtonRest(SceneObject& button);
  void punchButton(SceneObject* button, platform::Vector3 punch, float duration, int vibrato, float elasticity);

  std::vector<RestPosition> popupRests_, buttonRests_;
  // Where the shop's and the challenges' panels stand open, as the layout placed them.
  std::vector<RestPosition> panelRests_;
  struct CornerRound {
    platform::Handle body;
    platform::RoutineHandle routine;
  };
  std::vector<CornerRound> cornerRounds_;
  Ref<platform::Component> gameViewObject_;
  // The window and interface scale the landscape panels were last laid out for.
  platform::Vector2 laidScreen_{-1, -1};
  float laidInterfaceScale_ = -1;
  bool laidLandscape_ = false;
  const GameView* gameView_ = nullptr;
};

}  // namespace velmora
