#include "ui/ui_manager.h"

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/tween/shortcuts.h"
#include "platform/ui/canvas.h"
#include "ui/layouts/layout_kit.h"
#include "ui/widget_refs.h"

namespace velmora {

using platform::Color;
using platform::Image;
using platform::SceneObject;
using platform::Tweens;
using platform::Vector2;
using platform::Vector3;

namespace {

const Color kPanelBody{25 / 255.0f, 25 / 255.0f, 25 / 255.0f, 1};

Image* Backdrop(SceneObject& canvas) { return ComponentAt<Image>(canvas, "Backdrop"); }

Image* Cover(SceneObject& menu) {
  int count = menu.transform().childCount();
  platform::Transform* last = count > 0 ? menu.transform().child(count - 1) : nullptr;
  return last ? last->gameObject()->getComponent<Image>() : nullptr;
}

// A closing panel takes no clicks: two presses during its close must not both count.
void SetInteractable(SceneObject& menu, bool interactable) {
  auto* group = menu.getComponent<platform::CanvasGroup>();
  if (!group) group = menu.addComponent<platform::CanvasGroup>();
  group->setInteractable(interactable);
}

// The main-menu button a section grows out of (main_menu_layout.cpp); empty: none.
std::string_view ButtonName(UISections section) {
  switch (section) {
    case UISections::Profile: return "ProfileButton";
    case UISections::Shop: return "ShopButton";
    case UISections::Challenges: return "ChallengesButton";
    case UISections::Settings: return "SettingsButton";
    default: return {};
  }
}

struct GrowScales {
  Vector3 startLandscape, startPortrait, endLandscape, endPortrait;
  Vector2 targetLandscape, targetPortrait;
};

GrowScales ScalesOf(UISections section) {
  if (section == UISections::Shop || section == UISections::Challenges)
    return {{0.19f, 0.0115f, 1}, {0.17f, 0.0103f, 1}, {0.19f, 0.115f, 1}, {0.17f, 0.103f, 1},
            layout::landscape::kTallPanelPosition, {0, -90}};
  return {{0.17f, 0.012f, 1}, {0.17f, 0.012f, 1}, {0.17f, 0.12f, 1}, {0.17f, 0.12f, 1}, {0, 0}, {0, 0}};
}

// Opening first shows the panel as a dark body with small corners on a clear backdrop.
void PrepareOpen(SceneObject& canvas, SceneObject& menu) {
  if (Image* backdrop = Backdrop(canvas)) backdrop->setColor({0, 0, 0, 0});
  if (auto* body = menu.getComponent<Image>()) {
    body->setCornerFactor(2);
    body->setColor(kPanelBody);
  }
  canvas.setActive(true);
  menu.setActive(true);
  SetInteractable(menu, true);
}

void GrowToRest(SceneObject& canvas, SceneObject& menu) {
  platform::Sequence grow = Tweens::sequence();
  grow.append(Tweens::scale(menu.transform(), 1.04f, 0.5f)).append(Tweens::scale(menu.transform(), 1.0f, 0.15f));
  grow.setTarget(canvas);
}

}  // namespace

// A panel opened again while its close rounds the corners would otherwise be left an oval.
void UIManager::stopPanel(SceneObject& canvas, SceneObject& menu) {
  Tweens::kill(canvas);
  Tweens::kill(menu);
  if (auto* body = menu.getComponent<Image>()) stopCornerRound(*body);
  if (Image* backdrop = Backdrop(canvas)) Tweens::kill(*backdrop->gameObject());
  if (Image* cover = Cover(menu)) Tweens::kill(*cover->gameObject());
}

void UIManager::stopCornerRound(Image& body) {
  const platform::Handle key = body.gameObject()->handle();
  std::erase_if(cornerRounds_, [&](const CornerRound& r) {
    if (r.body == key) stopRoutine(r.routine);
    return r.body == key || !engine().routines().isRunning(r.routine);
  });
}

void UIManager::roundCorners(Image& body) {
  stopCornerRound(body);
  const platform::RoutineHandle routine = startRoutine(CustomImageCornerTween(&body, 0.25f));
  if (routine) cornerRounds_.push_back({body.gameObject()->handle(), routine});
}

// A fold that was stopped half-way must not leave its menu button hidden.
void UIManager::showMenuButtons() {
  for (MainMenuContent* variant : {&portrait, &landscape})
    if (SceneObject* holder = variant->buttonHolder.get())
      for (platform::Transform* child : holder->transform().children()) child->gameObject()->setActive(true);
}

void UIManager::EnableTweenTool(SceneObject* canvas, SceneObject* menu) {
  if (!canvas || !menu) return;
  stopPanel(*canvas, *menu);
  menu->transform().setLocalScale({0, 0, 1});
  PrepareOpen(*canvas, *menu);
  if (Image* backdrop = Backdrop(*canvas)) Tweens::fade(*backdrop, 0.4f, 0.5f);
  GrowToRest(*canvas, *menu);
}

void UIManager::DisableTweenTool(SceneObject* canvas, SceneObject* menu) {
  if (!canvas || !menu) return;
  stopPanel(*canvas, *menu);
  SetInteractable(*menu, false);
  auto* body = menu->getComponent<Image>();
  if (body) roundCorners(*body);
  if (Image* backdrop = Backdrop(*canvas)) Tweens::fade(*backdrop, 0, 0.45f);
  if (body) Tweens::fade(*body, 0.1f, 0.45f);
  platform::Ref<SceneObject> layer(canvas);
  platform::Sequence shrink = Tweens::sequence();
  shrink.append(Tweens::scale(menu->transform(), Vector3{0, 0, 1}, 0.35f)).appendCallback([layer] {
    SetActive(layer, false);
  });
  shrink.setTarget(*canvas);
}

void UIManager::EnableTweenTool(UISections section, SceneObject* canvas, SceneObject* menu) {
  if (!canvas || !menu) return;
  stopPanel(*canvas, *menu);
  showMenuButtons();
  PrepareOpen(*canvas, *menu);
  const bool landscapeMode = landscapeInRecord();
  platform::Button* button = sectionButton(section, landscapeMode);
  if (ButtonName(section).empty() || !button) return;
  if (Image* cover = Cover(*menu)) cover->gameObject()->setActive(false);
  const GrowScales scales = ScalesOf(section);
  menu->transform().setLocalScale(landscapeMode ? scales.startLandscape : scales.startPortrait);
  menu->transform().setPosition(button->transform().position());
  auto& rect = platform::RectTransform::of(*menu);
  Vector2 target = landscapeMode ? scales.targetLandscape : scales.targetPortrait;
  // Where the layout put the panel for this window and interface scale.
  if (section == UISections::Shop || section == UISections::Challenges) target = restOf(panelRests_, rect);
  Tweens::anchorPos(rect, target, 0.5f);
  if (Image* backdrop = Backdrop(*canvas)) Tweens::fade(*backdrop, 0.4f, 0.5f);
  GrowToRest(*canvas, *menu);
}

void UIManager::DisableTweenTool(UISections section, SceneObject* canvas, SceneObject* menu) {
  const std::string_view buttonName = ButtonName(section);
  if (!canvas || !menu || buttonName.empty()) return;
  stopPanel(*canvas, *menu);
  showMenuButtons();
  SetInteractable(*menu, false);
  platform::Ref<SceneObject> hiddenButton;
  if (SceneObject* holder = primary->buttonHolder.get())
    if (SceneObject* menuButton = ObjectAt(*holder, buttonName)) {
      hiddenButton = menuButton;
      menuButton->setActive(false);
    }
  if (Image* cover = Cover(*menu)) {
    cover->setColor(kPanelBody);
    cover->gameObject()->setActive(true);
    Tweens::color(*cover, Color::white(), 0.45f);
  }
  auto* body = menu->getComponent<Image>();
  if (body) roundCorners(*body);
  if (Image* backdrop = Backdrop(*canvas)) Tweens::fade(*backdrop, 0, 0.45f);
  const bool landscapeMode = landscapeInRecord();
  if (platform::Button* button = sectionButton(section, landscapeMode)) {
    if (SceneObject* main = mainCanvas.get())
      if (auto* layer = main->getComponent<platform::Canvas>()) layer->refresh();
    Tweens::move(menu->transform(), button->transform().position(), 0.4f);
  }
  if (body) Tweens::color(*body, {1, 1, 1, 0}, 0.45f);
  const GrowScales scales = ScalesOf(section);
  platform::Ref<SceneObject> layer(canvas);
  platform::Sequence fold = Tweens::sequence();
  fold.append(Tweens::scale(menu->transform(), landscapeMode ? scales.endLandscape : scales.endPortrait, 0.35f))
      .appendCallback([layer, hiddenButton] {
        SetActive(hiddenButton, true);
        SetActive(layer, false);
      });
  fold.setTarget(*canvas);
}

platform::Routine UIManager::CustomImageCornerTween(Ref<Image> image, float duration) {
  constexpr float kGoal = 0.01f;
  if (Image* img = image.get()) img->setCornerFactor(2);
  float t = 0;
  while (Image* img = image.get()) {
    if (img->cornerFactor() <= kGoal) break;
    t += duration > 0 ? engine().time().deltaTime / duration : 1;
    img->setCornerFactor(t >= 1 ? kGoal : platform::Lerp(img->cornerFactor(), kGoal, t));
    co_await platform::NextFrame{};
  }
}

}  // namespace velmora
