#include "ui/ui_manager.h"

#include "platform/tween/shortcuts.h"
#include "ui/layouts/section_layouts.h"
#include "ui/widget_refs.h"

namespace velmora {

using platform::SceneObject;
using platform::Tweens;

namespace {

// The plate behind the button's label, which fades as the button folds.
platform::Image* LabelImage(SceneObject& button) { return ComponentAt<platform::Image>(button, "LabelPlate"); }

// The free-rewards button's wide, labelled shape.
void OpenShape(SceneObject& button, bool landscape) {
  Tweens::kill(button);
  auto& rect = platform::RectTransform::of(button);
  const layout::ButtonShape open = layout::FreeRewardsShape(landscape, false);
  rect.setAnchoredPosition(open.position);
  rect.setSizeDelta(open.size);
  if (platform::Image* label = LabelImage(button)) {
    Tweens::kill(*label->gameObject());
    label->setAlpha(1);
  }
}

}  // namespace

void UIManager::SetupCurrencyPanelCanvas() {
  DisableCurrencyPanel();
  EnableCurrencyPanelCanvas();
}

void UIManager::EnableCurrencyPanelCanvas() {
  SetActive(currencyPanelCanvas, true);
}

void UIManager::DisableCurrencyPanelCanvas() {
  SetActive(currencyPanelCanvas, false);
}

void UIManager::EnableCurrencyPanel(int keys, int currency) {
  SetActive(currencyPanel, true);
  SetText(keysTextUI, std::to_string(keys));
  SetText(currencyTextUI, std::to_string(currency));
}

void UIManager::DisableCurrencyPanel() {
  SetActive(currencyPanel, false);
}

void UIManager::UpdateCurrency(int currency) { SetText(currencyTextUI, std::to_string(currency)); }

// Showing the button stops a fold still running and gives it back its open shape; otherwise
// the folded, label-less button would show.
void UIManager::EnableFreeRewardsButton() {
  platform::Button* button = freeRewardsButton.get();
  if (!button) return;
  OpenShape(*button->gameObject(), primary == &landscape);
  button->gameObject()->setActive(true);
}

void UIManager::DisableFreeRewardsButton() {
  platform::Button* button = freeRewardsButton.get();
  if (!button) return;
  SceneObject& object = *button->gameObject();
  OpenShape(object, primary == &landscape);
  const layout::ButtonShape folded = layout::FreeRewardsShape(primary == &landscape, true);
  auto& rect = platform::RectTransform::of(object);
  platform::Ref<SceneObject> ref(&object);
  platform::Sequence fold = Tweens::sequence();
  if (platform::Image* label = LabelImage(object)) fold.append(Tweens::fade(*label, 0, 0.4f));
  else fold.appendInterval(0.4f);
  fold.join(Tweens::anchorPos(rect, folded.position, 0.4f)).join(Tweens::sizeDelta(rect, folded.size, 0.4f)).appendCallback([ref] {
    SetActive(ref, false);
  });
  fold.setTarget(object);
}

void UIManager::SetupFreeRewardPanel(CollectibleTypes type, int val) {
  if (platform::Image* icon = freeRewardTypeIcon.get()) {
    if (type == CollectibleTypes::KeysBundle) icon->setSprite(keyIcon);
    else if (type == CollectibleTypes::CurrencyBundle) icon->setSprite(currencyIcon);
  }
  SetText(FreeRewardValueTextUI, std::to_string(val));
  EnableFreeRewardPanel();
}

void UIManager::EnableFreeRewardPanel() {
  SetActive(freeRewardPanel, true);
}

void UIManager::DisableFreeRewardPanel() {
  SetActive(freeRewardPanel, false);
}

}  // namespace velmora
