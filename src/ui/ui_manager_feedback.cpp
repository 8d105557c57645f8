#include "ui/ui_manager.h"

#include "data/comfort_settings.h"
#include "data/player_data.h"
#include "platform/core/engine.h"
#include "platform/tween/shortcuts.h"
#include "platform/ui/ui_system.h"
#include "ui/widget_refs.h"

namespace velmora {

using platform::RectTransform;
using platform::SceneObject;
using platform::Tweens;
using platform::Vector2;
using platform::Vector3;

namespace {

// Every popup's message (popups_layout.cpp).
platform::Text* LabelOf(SceneObject& popup) { return ComponentAt<platform::Text>(popup, "Label"); }

}  // namespace

Vector2 UIManager::restOf(std::vector<RestPosition>& rests, RectTransform& rect) {
  const platform::Handle key = rect.gameObject()->handle();
  for (const RestPosition& r : rests)
    if (r.object == key) return r.position;
  rests.push_back({key, rect.anchoredPosition()});
  return rests.back().position;
}

// --- popups ---------------------------------------------------------------------------------

// A popup started again while it shows begins anew from its rest place, instead of a second
// run stacking on the first.
RectTransform* UIManager::startPopup(const Ref<RectTransform>& popup) {
  RectTransform* rect = popup.get();
  if (!rect) return nullptr;
  SceneObject& object = *rect->gameObject();
  const Vector2 rest = restOf(popupRests_, *rect);
  Tweens::kill(object);
  rect->setAnchoredPosition(rest);
  object.setActive(true);
  return rect;
}

void UIManager::hidePopups() {
  for (auto* popup : {&challengePopup, &warningPopup, &unlockedPopup, &scoreMultiplierPopup, &sharePopup}) {
    RectTransform* rect = popup->get();
    if (!rect) continue;
    Tweens::kill(*rect->gameObject());
    rect->setAnchoredPosition(restOf(popupRests_, *rect));
  }
}

void UIManager::EnableChallengePopup(std::string challengeText) {
  RectTransform* rect = startPopup(challengePopup);
  if (!rect) return;
  if (platform::Text* label = LabelOf(*rect->gameObject())) label->setText(std::move(challengeText));
  platform::Sequence s = Tweens::sequence();
  s.append(Tweens::anchorPos(*rect, {0, -100}, 0.6f)).appendInterval(2).append(Tweens::anchorPos(*rect, {0, 200}, 0.6f));
  s.setTarget(*rect->gameObject());
}

void UIManager::EnableWarningPopup(std::string warningText) {
  RectTransform* rect = startPopup(warningPopup);
  if (!rect) return;
  if (platform::Text* label = LabelOf(*rect->gameObject())) label->setText(std::move(warningText));
  platform::Sequence s = Tweens::sequence();
  s.append(Tweens::anchorPos(*rect, {0, -100}, 0.3f))
      .append(Tweens::shakeAnchorPos(*rect, 1.1f, comfort::ShakeStrength(6), 10, 90, false, true))
      .append(Tweens::anchorPos(*rect, {0, 200}, 0.4f));
  s.setTarget(*rect->gameObject());
}

void UIManager::EnableShopUnlockedPopup(std::string imageToShow, ShopType shopType) {
  RectTransform* rect = startPopup(unlockedPopup);
  if (!rect) return;
  SceneObject& popup = *rect->gameObject();
  // One picture per kind of item; the theme's sits in a frame.
  auto show = [&](std::string_view shown) {
    for (std::string_view kind : {"Skin", "Theme", "Block"})
      if (SceneObject* c = ObjectAt(popup, kind)) c->setActive(kind == shown);
  };
  SceneObject* imageObject = ObjectAt(popup, "Skin");
  const char* label = nullptr;
  switch (shopType) {
    case ShopType::Player:
      label = "New skin unlocked!";
      show("Skin");
      break;
    case ShopType::Theme:
      label = "New theme unlocked!";
      show("Theme");
      imageObject = ObjectAt(popup, "Theme/Frame/Preview");
      break;
    case ShopType::Block:
      label = "New block type unlocked!";
      show("Block");
      imageObject = ObjectAt(popup, "Block");
      break;
    default: break;
  }
  if (platform::Text* text = LabelOf(popup); text && label) text->setText(label);
  if (imageObject)
    if (auto* image = imageObject->getComponent<platform::Image>()) image->setSprite(std::move(imageToShow));
  platform::Sequence s = Tweens::sequence();
  s.append(Tweens::anchorPos(*rect, {0, -100}, 0.6f)).appendInterval(1).append(Tweens::anchorPos(*rect, {0, 400}, 0.6f));
  s.setTarget(popup);
}

void UIManager::EnableScoreMultiplierPopup() {
  RectTransform* rect = startPopup(scoreMultiplierPopup);
  if (!rect) return;
  if (const GameView* view = gameView())
    if (const PlayerData* record = view->ViewedPlayerData())
      if (platform::Text* label = LabelOf(*rect->gameObject()))
        label->setText("x" + std::to_string(record->scoreMultiplierLevel));
  platform::Sequence s = Tweens::sequence();
  s.appendInterval(3)
      .append(Tweens::anchorPos(*rect, {0, -100}, 0.6f))
      .appendInterval(2)
      .append(Tweens::anchorPos(*rect, {0, 200}, 0.6f));
  s.setTarget(*rect->gameObject());
}

void UIManager::EnableSharePopup(std::string shareText) {
  RectTransform* rect = startPopup(sharePopup);
  if (!rect) return;
  if (platform::Text* label = LabelOf(*rect->gameObject())) label->setText(std::move(shareText));
  // Long enough to read a file's path.
  platform::Sequence s = Tweens::sequence();
  s.append(Tweens::anchorPos(*rect, {0, -100}, 0.6f)).appendInterval(4).append(Tweens::anchorPos(*rect, {0, 360}, 0.6f));
  s.setTarget(*rect->gameObject());
}

// --- button feedback ------------------------------------------------------------------------

// Feedback begun while another runs would take the moved value as its rest and drift.
RectTransform* UIManager::restoreButtonRest(SceneObject& button) {
  RectTransform* rect = RectTransform::find(&button.transform());
  const bool moving = Tweens::isTweening(button.transform());
  Tweens::kill(button.transform());
  button.transform().setLocalScale({1, 1, 1});
  if (!rect) return nullptr;
  if (moving) {
    rect->setAnchoredPosition(restOf(buttonRests_, *rect));
  } else {
    const platform::Handle key = button.handle();
    std::erase_if(buttonRests_, [key](const RestPosition& r) { return r.object == key; });
    restOf(buttonRests_, *rect);
  }
  return rect;
}

void UIManager::punchButton(SceneObject* button, Vector3 punch, float duration, int vibrato, float elasticity) {
  if (!button) return;
  restoreButtonRest(*button);
  Tweens::punchScale(button->transform(), punch, duration, vibrato, elasticity);
}

void UIManager::AnimateButton() {
  punchButton(platform::UISystem::of(engine()).currentSelectedGameObject(), {-0.04f, -0.04f, 0}, 0.2f, 7, 0.2f);
}

void UIManager::AnimateButton(float duration, int vibrate, float elasticity) {
  punchButton(platform::UISystem::of(engine()).currentSelectedGameObject(), {0.1f, 0.1f, 1}, duration, vibrate,
              elasticity);
}

void UIManager::AnimateButton(SceneObject* button) { punchButton(button, {-0.04f, -0.04f, 0}, 0.2f, 5, 0.2f); }

void UIManager::ButtonPop(SceneObject* button) {
  if (!button) return;
  restoreButtonRest(*button);
  platform::Sequence s = Tweens::sequence();
  s.append(Tweens::scale(button->transform(), 1.04f, 0.2f)).append(Tweens::scale(button->transform(), 1.0f, 0.15f));
  s.setTarget(button->transform());
}

void UIManager::ButtonShake(SceneObject* button) {
  if (!button) return;
  if (RectTransform* rect = restoreButtonRest(*button)) Tweens::shakeAnchorPos(*rect, 1, comfort::ShakeStrength(5), 10, 90, false, true);
}

// Each orientation switch calls this again: one pulse per label, from its rest size.
void UIManager::TapTextLoop(SceneObject* textLabel) {
  if (!textLabel) return;
  Tweens::kill(textLabel->transform());
  textLabel->transform().setLocalScale({1, 1, 1});
  Tweens::scale(textLabel->transform(), 1.1f, 1).setLoops(-1, platform::LoopType::Yoyo);
}

}  // namespace velmora
