#include "ui/ui_manager.h"

#include "data/player_data.h"
#include "ui/number_format.h"
#include "ui/paging.h"
#include "ui/widget_refs.h"

namespace velmora {

using platform::SceneObject;

namespace {

const char* DifficultyName(int difficulty) {
  switch (difficulty) {
    case static_cast<int>(GameMode::Easy): return "Easy";
    case static_cast<int>(GameMode::Normal): return "Normal";
    case static_cast<int>(GameMode::Hard): return "Hard";
    default: return nullptr;
  }
}

float BestOf(const PlayerData& record) {
  switch (record.selectedDifficulty) {
    case static_cast<int>(GameMode::Easy): return record.highScoreEasy;
    case static_cast<int>(GameMode::Hard): return record.highScoreHard;
    default: return record.highScore;
  }
}

void ShowMenuLines(MainMenuContent& menu, const PlayerData& record) {
  const char* name = DifficultyName(record.selectedDifficulty);
  if (!name) return;
  SetText(menu.gameModeTextUI, name);
  const float best = BestOf(record);
  SetText(menu.highScoreTextUI, best > 0 ? menu.highscoreLabel + " " + FormatOneDecimal(best) : std::string());
}

void SetTapToStart(MainMenuContent& menu, bool available) {
  SceneObject* label = menu.tapToStartTextUI.get();
  if (!label) return;
  if (platform::Transform* parent = label->transform().parent())
    if (auto* button = parent->gameObject()->getComponent<platform::Button>()) button->setInteractable(available);
  if (auto* text = label->getComponent<platform::Text>()) text->setText(available ? "Tap to Start" : "Loading...");
}

void SetRow(SettingOption& row, bool on) {
  if (platform::Image* icon = row.settingIcon.get()) icon->setSprite(on ? row.onStateIcon : row.offStateIcon);
  SetText(row.settingStateTextUI, on ? row.onStateText : row.offStateText);
}

}  // namespace

// --- main menu ------------------------------------------------------------------------------

void UIManager::SetupMainMenu(const PlayerData& playerData) {
  CanvasSetup(UISections::Main);
  ShowMenuLines(*primary, playerData);
  DisableFreeRewardPanel();
  EnableMainMenu();
  DisableCurrencyPanel();
  EnableCurrencyPanelCanvas();
  EnableCurrencyPanel(playerData.keys, playerData.currency);
  DisableFreeRewardsButton();
}

void UIManager::UpdateGameModeUI(const PlayerData& playerData) { ShowMenuLines(*primary, playerData); }
void UIManager::EnableMainMenu() { SetActive(primary->mainMenu, true); }
void UIManager::DisableMainMenu() { SetActive(primary->mainMenu, false); }

void UIManager::ResetMainCanvas() {
  SetText(primary->gameModeTextUI, "Normal");
  SetText(primary->highScoreTextUI, "");
  DisableMainMenu();
}

void UIManager::EnableTapToStart() {
  SetTapToStart(portrait, true);
  SetTapToStart(landscape, true);
}

void UIManager::DisableTapToStart() {
  SetTapToStart(portrait, false);
  SetTapToStart(landscape, false);
}

// --- first run ------------------------------------------------------------------------------

void UIManager::SetupFirstRunMenu() {
  CanvasSetup(UISections::FirstRun);
  SetActive(tutorialStartSection, true);
  SetActive(tutorialContentHolder, false);
  SetActive(tutorialEndSection, false);
  SetActive(previousButton, false);
  SetActive(nextButton, false);
  EnableTweenTool(firstRunMenuCanvas.get(), firstRunMenu.get());
}

void UIManager::EnableFirstRunMenuCanvas() { EnableTweenTool(firstRunMenuCanvas.get(), firstRunMenu.get()); }
void UIManager::DisableFirstRunMenuCanvas() { DisableTweenTool(firstRunMenuCanvas.get(), firstRunMenu.get()); }

void UIManager::EnableTutorialContent() {
  SetActive(tutorialStartSection, false);
  SetActive(tutorialEndSection, false);
  SetActive(previousButton, false);
  SetActive(nextButton, true);
  SetActive(tutorialContentHolder, true);
  if (SceneObject* holder = tutorialContentHolder.get()) ShowOnlyPage(*holder, 0);
}

void UIManager::ScrollTutorialContent(bool goBack) {
  SceneObject* holder = tutorialContentHolder.get();
  if (!holder || holder->transform().childCount() == 0) return;
  const PageStep step = StepPage(PagerKind::Tutorial, CurrentPage(*holder), holder->transform().childCount(), goBack);
  ShowOnlyPage(*holder, step.page);
  if (step.toEndPage) {
    EnableTutorialEndContent();
    return;
  }
  SetActive(previousButton, step.previousShown);
  SetActive(nextButton, step.nextShown);
}

void UIManager::EnableTutorialEndContent() {
  SetActive(tutorialStartSection, false);
  SetActive(tutorialContentHolder, false);
  SetActive(previousButton, false);
  SetActive(nextButton, false);
  SetActive(tutorialEndSection, true);
}

// --- profile, shop, challenges --------------------------------------------------------------

void UIManager::SetupProfileScreen(const PlayerData& playerData) {
  CanvasSetup(UISections::Profile);
  EnableProfileMenuCanvas(playerData);
}

void UIManager::EnableProfileMenuCanvas(const PlayerData& playerData) {
  SetText(highScoreEasyProfileTextUI, FormatOneDecimal(playerData.highScoreEasy));
  SetText(highScoreProfileTextUI, FormatOneDecimal(playerData.highScore));
  SetText(highScoreHardProfileTextUI, FormatOneDecimal(playerData.highScoreHard));
  SetText(currencyProfileTextUI, std::to_string(playerData.currency));
  SetText(keysProfileTextUI, std::to_string(playerData.keys));
  SetText(gamesPlayedProfileTextUI, std::to_string(playerData.totalGamesPlayed));
  SetText(powerupsCollectedProfileTextUI, std::to_string(playerData.totalCollectiblesCollected));
  EnableTweenTool(UISections::Profile, profileMenuCanvas.get(), profileMenu.get());
}

void UIManager::DisableProfileMenuCanvas() {
  DisableTweenTool(UISections::Profile, profileMenuCanvas.get(), profileMenu.get());
}

void UIManager::SetupShopMenu() {
  CanvasSetup(UISections::Shop);
  EnableCurrencyPanelCanvas();
  EnableTweenTool(UISections::Shop, shopMenuCanvas.get(), shopMenu.get());
  DisableFreeRewardsButton();
}

void UIManager::EnableShopMenuCanvas() { EnableTweenTool(UISections::Shop, shopMenuCanvas.get(), shopMenu.get()); }
void UIManager::DisableShopMenuCanvas() { DisableTweenTool(UISections::Shop, shopMenuCanvas.get(), shopMenu.get()); }

void UIManager::SetupChallengesMenu() {
  CanvasSetup(UISections::Challenges);
  EnableCurrencyPanelCanvas();
  EnableTweenTool(UISections::Challenges, challengesMenuCanvas.get(), challengesMenu.get());
  DisableFreeRewardsButton();
}

void UIManager::EnableChallengesMenuCanvas() {
  EnableTweenTool(UISections::Challenges, challengesMenuCanvas.get(), challengesMenu.get());
}

void UIManager::DisableChallengesMenuCanvas() {
  DisableTweenTool(UISections::Challenges, challengesMenuCanvas.get(), challengesMenu.get());
}

// --- settings -------------------------------------------------------------------------------

void UIManager::SetupSettingMenu(const PlayerData& playerData) {
  CanvasSetup(UISections::Settings);
  MusicToggleUI(playerData.isMusicEnabled);
  SoundToggleUI(playerData.isSoundEnabled);
  VibrationToggleUI(playerData.isVibrationEnabled);
  ControlToggleUI(playerData.alternateControlMode);
  GraphicsToggleUI(playerData.graphicsMode);
  OrientationToggleUI(playerData.orientationMode);
  EnableTweenTool(UISections::Settings, settingsMenuCanvas.get(), settingsMenu.get());
}

void UIManager::MusicToggleUI(bool toggle) { SetRow(music, toggle); }
void UIManager::SoundToggleUI(bool toggle) { SetRow(sound, toggle); }
void UIManager::VibrationToggleUI(bool toggle) { SetRow(vibration, toggle); }
void UIManager::ControlToggleUI(bool toggle) { SetRow(controls, toggle); }
void UIManager::GraphicsToggleUI(bool toggle) { SetRow(graphics, toggle); }
void UIManager::OrientationToggleUI(bool toggle) { SetRow(orientation, toggle); }

void UIManager::EnableSettingsMenuCanvas() {
  EnableTweenTool(UISections::Settings, settingsMenuCanvas.get(), settingsMenu.get());
}
void UIManager::DisableSettingsMenuCanvas() {
  DisableTweenTool(UISections::Settings, settingsMenuCanvas.get(), settingsMenu.get());
}
void UIManager::EnableSettingsMenuCanvasFromSubMenu() { EnableTweenTool(settingsMenuCanvas.get(), settingsMenu.get()); }
void UIManager::DisableSettingsMenuCanvasFromSubMenu() { DisableTweenTool(settingsMenuCanvas.get(), settingsMenu.get()); }

}  // namespace velmora
