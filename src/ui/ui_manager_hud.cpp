#include "ui/ui_manager.h"

#include "ui/layouts/narrow_places.h"

#include <algorithm>

#include "data/player_data.h"
#include "platform/tween/shortcuts.h"
#include "ui/layouts/narrow_places.h"
#include "ui/layouts/section_layouts.h"
#include "ui/number_format.h"
#include "ui/widget_refs.h"

namespace velmora {

using platform::SceneObject;

namespace {

Powerup* IndicatorOf(UIManager& ui, CollectibleTypes type) {
  if (type == CollectibleTypes::Score2x) return &ui.score2x;
  if (type == CollectibleTypes::Shield) return &ui.shield;
  return nullptr;
}

void SetFill(Powerup& p, float fill) {
  if (platform::Image* timer = p.powerupTimer.get()) timer->setFillAmount(fill);
}

// Sizes a HUD backing to its label's letters: `fixed` layout units for what stands beside them
// (an icon, the margins), never narrower than `least`.
void FitBacking(const platform::Ref<platform::Image>& backing, const platform::Ref<platform::Text>& label, float fixed,
                float least) {
  platform::Image* image = backing.get();
  const platform::Text* text = label.get();
  if (!image || !text) return;
  auto& rect = platform::RectTransform::of(*image->gameObject());
  const float width = std::max(least, fixed + text->measure(text->text(), static_cast<float>(text->fontSize())).x);
  if (rect.sizeDelta().x != width) rect.setSizeDelta({width, rect.sizeDelta().y});
}

// What beside the letters each backing holds: the icon and its margin, or margins alone.
constexpr float kIconSide = 170, kScoreSides = 90;

}  // namespace

// --- HUD ------------------------------------------------------------------------------------

void UIManager::SetupGameHUD(float currentScore, int lifeCount, int coinCount) {
  CanvasSetup(UISections::GameHUD);
  SetText(scoreTextUI, FormatOneDecimal(currentScore));
  FitBacking(scoreBackingUI, scoreTextUI, kScoreSides, 240);
  UpdateHUDLifeCount(lifeCount);
  UpdateHUDcurrencyCount(coinCount);
  DisableAllPowerups();
  EnableGameHUD();
}

void UIManager::ResetGameHUDCanvas() {
  SetText(scoreTextUI, "0.0");
  SetText(healthHUDTextUI, "x1");
  SetText(currencyHUDTextUI, "0");
  DisableAllPowerups();
  DisableHoldPrompt();
  DisableGameHUD();
  DisableTweenTool(continueScreen.get(), continuePanel.get());
  DisableResumeScreen();
}

void UIManager::EnableGameHUD() { SetActive(gameHUD, true); }
void UIManager::DisableGameHUD() { SetActive(gameHUD, false); }
void UIManager::UpdateScoreinHUD(float currentScore) {
  std::string text = FormatOneDecimal(currentScore);
  // Measured only when the number gains a digit: the score changes every frame.
  const platform::Text* label = scoreTextUI.get();
  const bool refit = !label || label->text().size() != text.size();
  SetText(scoreTextUI, std::move(text));
  if (refit) FitBacking(scoreBackingUI, scoreTextUI, kScoreSides, 240);
}
void UIManager::UpdateHUDLifeCount(int life) {
  SetText(healthHUDTextUI, "x" + std::to_string(life));
  FitBacking(healthBackingUI, healthHUDTextUI, kIconSide, 200);
}
void UIManager::UpdateHUDcurrencyCount(int currency) {
  SetText(currencyHUDTextUI, std::to_string(currency));
  FitBacking(currencyBackingUI, currencyHUDTextUI, kIconSide, 200);
}

void UIManager::EnablePowerup(CollectibleTypes type) {
  if (Powerup* p = IndicatorOf(*this, type)) {
    SetFill(*p, 1);
    SetActive(p->powerupUI, true);
  }
  SetActive(powerupHolder, true);
}

void UIManager::UpdatePowerupTimer(CollectibleTypes type, float val) {
  if (Powerup* p = IndicatorOf(*this, type)) SetFill(*p, val);
}

void UIManager::DisablePowerup(CollectibleTypes type) {
  if (Powerup* p = IndicatorOf(*this, type)) SetActive(p->powerupUI, false);
}

void UIManager::DisableAllPowerups() {
  for (Powerup* p : {&score2x, &shield}) {
    SetFill(*p, 1);
    SetActive(p->powerupUI, false);
  }
  SetActive(powerupHolder, false);
}

void UIManager::EnableHoldPrompt() {
  platform::Text* prompt = holdPromptTextUI.get();
  if (!prompt) return;
  prompt->gameObject()->setActive(true);
  TapTextLoop(prompt->gameObject());
}

void UIManager::DisableHoldPrompt() {
  platform::Text* prompt = holdPromptTextUI.get();
  if (!prompt) return;
  platform::Tweens::kill(prompt->transform());
  prompt->transform().setLocalScale({1, 1, 1});
  prompt->gameObject()->setActive(false);
}

// --- continue and resume --------------------------------------------------------------------

void UIManager::SetupContinueScreen(const PlayerData& playerData) {
  ResetGameHUDCanvas();
  DisableTweenTool(exitPanelCanvas.get(), exitPanel.get());
  SetText(continueTimerTextUI, "0");
  EnableContinueScreen();
  DisableCurrencyPanel();
  EnableCurrencyPanelCanvas();
  EnableCurrencyPanel(playerData.keys, playerData.currency);
  DisableFreeRewardsButton();
}

void UIManager::EnableContinueScreen() {
  // The kill below would leave a popup standing wherever it was, over the HUD and the
  // screens that follow.
  hidePopups();
  platform::Tweens::killAll();
  EnableTweenTool(continueScreen.get(), continuePanel.get());
  SetActive(continueScreenButtons, true);
}

void UIManager::DisableContinueScreen() { DisableTweenTool(continueScreen.get(), continuePanel.get()); }

void UIManager::ContinueTimerUpdate(float count) { SetText(continueTimerTextUI, FormatWhole(count)); }

void UIManager::EnableContinueWithKeyButton(int keysRequired) {
  SetInteractable(continueWithKeyButton, true);
  SetText(keyCountLabelTextUI, std::to_string(keysRequired));
}

void UIManager::DisableContinueWithKeyButton(int keysReuired) {
  SetInteractable(continueWithKeyButton, false);
  SetText(keyCountLabelTextUI, std::to_string(keysReuired));
}

void UIManager::SetContinueWithKeysButton(bool enabled, int keysRequired) {
  if (enabled) EnableContinueWithKeyButton(keysRequired);
  else DisableContinueWithKeyButton(keysRequired);
}

void UIManager::EnableContinueWithVideoButton() {
  if (platform::Text* label = watchAdLabelTextUI.get()) {
    label->setFontSize(layout::ContinueVideoLabelSize(primary == &landscape, true));
    label->setText("Watch Ad");
  }
  if (platform::Button* b = continueWithVideoButton.get()) {
    b->gameObject()->setActive(true);
    b->setInteractable(true);
  }
}

void UIManager::DisableContinueWithVideoButton() {
  if (platform::Text* label = watchAdLabelTextUI.get()) {
    label->setFontSize(layout::ContinueVideoLabelSize(primary == &landscape, false));
    label->setText("No Ads...");
  }
  SetInteractable(continueWithVideoButton, false);
}

void UIManager::SetupResumeScreen() {
  ResetGameHUDCanvas();
  DisableCurrencyPanelCanvas();
  DisableTweenTool(exitPanelCanvas.get(), exitPanel.get());
  SetText(resumetimerTextUI, "0");
  EnableResumeScreen();
}

void UIManager::EnableResumeScreen() {
  SetActive(resumeScreen, true);
  SetActive(resumeScreenButton, true);
  if (platform::Text* t = resumetimerTextUI.get()) t->gameObject()->setActive(false);
}

void UIManager::ResumeGameTimerSetup() {
  SetActive(resumeScreenButton, false);
  if (platform::Text* t = resumetimerTextUI.get()) t->gameObject()->setActive(true);
}

void UIManager::ResumeTimerUpdate(float count) { SetText(resumetimerTextUI, FormatWhole(count)); }
void UIManager::DisableResumeScreen() { SetActive(resumeScreen, false); }

// --- end screen -----------------------------------------------------------------------------

void UIManager::SetupEndScreen(const PlayerData& playerData, float currentScore, int scoreCurrency,
                               int bundleCurrency) {
  // A popup of the run leaves with it; one shown over the end screen itself (a share) stays
  // through the redraws that follow.
  if (!IsSectionOpen(UISections::EndScreen)) hidePopups();
  CanvasSetup(UISections::EndScreen);
  ResetEndScreenCanvas();
  const char* name = nullptr;
  float best = 0;
  switch (static_cast<GameMode>(playerData.selectedDifficulty)) {
    case GameMode::Easy: name = "Easy", best = playerData.highScoreEasy; break;
    case GameMode::Normal: name = "Normal", best = playerData.highScore; break;
    case GameMode::Hard: name = "Hard", best = playerData.highScoreHard; break;
  }
  if (name) {
    SetText(endScreenTextUI, currentScore > best ? newHighscoreText : generalEndText);
    SetText(endScreenHighscoreTextUI, endScreenHighscoreLabel + " (" + name + "): " +
                                          FormatOneDecimal(currentScore > best ? currentScore : best));
  }
  SetText(endScreenScoreTextUI, FormatOneDecimal(currentScore));
  SetText(endScreenScoreCurrencyTextUI, "+" + std::to_string(scoreCurrency));
  SetText(endScreenBundleCurrencyTextUI, "+" + std::to_string(bundleCurrency));
  DisableCurrencyPanel();
  EnableCurrencyPanelCanvas();
  EnableCurrencyPanel(playerData.keys, playerData.currency);
  DisableFreeRewardsButton();
  EnableEndScreenCanvas();
}

void UIManager::ResetEndScreenCanvas() {
  SetText(endScreenTextUI, "");
  SetText(endScreenScoreTextUI, "0.0");
  SetActive(targetReachedMark, false);
  SetActive(endScreenCanvas, false);
}

void UIManager::EnableEndScreenCanvas() {
  if (platform::RectTransform* panel = endScreenPanel.get())
    EnableTweenTool(endScreenCanvas.get(), panel->gameObject());
}

void UIManager::sizeEndScreenPanel(bool extraReward) {
  platform::RectTransform* panel = endScreenPanel.get();
  if (!panel) return;
  SceneObject* layer = endScreenCanvas.get();
  const auto* places = layer ? layer->getComponent<layout::NarrowPlaces>() : nullptr;
  panel->setSizeDelta(layout::EndScreenPanelSize(primary == &landscape, extraReward, places && places->narrow()));
}

void UIManager::EnableDoubleRewardButton() {
  sizeEndScreenPanel(true);
  if (platform::Button* b = doubleRewardButton.get()) b->gameObject()->setActive(true);
}

void UIManager::DisableDoubleRewardButton() {
  sizeEndScreenPanel(false);
  if (platform::Button* b = doubleRewardButton.get()) b->gameObject()->setActive(false);
}

}  // namespace velmora
