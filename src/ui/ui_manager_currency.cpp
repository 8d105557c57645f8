#include "ui/ui_manager.h"

#include "platform/tween/shortcuts.h"

namespace velmora {

using platform::SceneObject;
using platform::Tweens;

namespace {

void SetText(const platform::Ref<platform::Text>& label, std::string text) {
  if (platform::Text* t = label.get()) t->setText(std::move(text));
}

platform::Image* LabelImage(SceneObject& button) {
  platform::Transform* first = button.transform().child(0);
  return first ? first->gameObject()->getComponent<platform::Image>() : nullptr;
}

// The free-rewards button's wide, labelled shape.
void OpenShape(SceneObject& button) {
  Tweens::kill(button);
  auto& rect = platform::RectTransform::of(button);
  rect.setAnchoredPosition({-222, 0});
  rect.setSizeDelta({300, 125});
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
  if (SceneObject* o = currencyPanelCanvas.get()) o->setActive(true);
}

void UIManager::DisableCurrencyPanelCanvas() {
  if (SceneObject* o = currencyPanelCanvas.get()) o->setActive(false);
}

void UIManager::EnableCurrencyPanel(int keys, int currency) {
  if (SceneObject* o = currencyPanel.get()) o->setActive(true);
  SetText(keysTextUI, std::to_string(keys));
  SetText(currencyTextUI, std::to_string(currency));
}

void UIManager::DisableCurrencyPanel() {
  if (SceneObject* o = currencyPanel.get()) o->setActive(false);
}

void UIManager::UpdateCurrency(int currency) { SetText(currencyTextUI, std::to_string(currency)); }

// Showing the button stops a fold still running and gives it back its open shape; otherwise
// the folded, label-less button would show.
void UIManager::EnableFreeRewardsButton() {
  platform::Button* button = freeRewardsButton.get();
  if (!button) return;
  OpenShape(*button->gameObject());
  button->gameObject()->setActive(true);
}

void UIManager::DisableFreeRewardsButton() {
  platform::Button* button = freeRewardsButton.get();
  if (!button) return;
  SceneObject& object = *button->gameObject();
  OpenShape(object);
  auto& rect = platform::RectTransform::of(object);
  platform::Ref<SceneObject> ref(&object);
  platform::Sequence fold = Tweens::sequence();
  if (platform::Image* label = LabelImage(object)) fold.append(Tweens::fade(*label, 0, 0.4f));
  else fold.appendInterval(0.4f);
  fold.join(Tweens::anchorPos(rect, {-85, 0}, 0.4f)).join(Tweens::sizeDelta(rect, {170, 125}, 0.4f)).appendCallback([ref] {
    if (SceneObject* o = ref.get()) o->setActive(false);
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
  if (SceneObject* o = freeRewardPanel.get()) o->setActive(true);
}

void UIManager::DisableFreeRewardPanel() {
  if (SceneObject* o = freeRewardPanel.get()) o->setActive(false);
}

}  // namespace velmora
