#include "platform/ui/selectable.h"

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/scene_version.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

namespace platform {

void Selectable::Configure(Fields& f) {
  f.read("interactable", interactable_);
  f.readEnum("transition", transition_,
             {{"None", SelectionTransition::None}, {"ColorTint", SelectionTransition::ColorTint}});
  f.read("normalColor", colors_.normal);
  f.read("pressedColor", colors_.pressed);
  f.read("selectedColor", colors_.selected);
  f.read("disabledColor", colors_.disabled);
  f.read("colorMultiplier", colors_.colorMultiplier);
  f.read("navigable", navigable_);
  f.read("firstFocus", firstFocus_);
}

void Selectable::OnEnable() {
  UISystem::of(engine()).add(*this);
  refreshLook();
}

void Selectable::OnDisable() {
  pressed_ = false;
  refreshLook();
}

void Selectable::setInteractable(bool v) {
  interactable_ = v;
  if (!v) pressed_ = false;
  refreshLook();
}

bool Selectable::isInteractable() const {
  return interactable_ && gameObject() && CanvasGroup::interactableAt(*gameObject());
}

void Selectable::setTransition(SelectionTransition t) {
  transition_ = t;
  if (t == SelectionTransition::None)
    if (Graphic* g = targetGraphic()) g->setTint(Color::white());
  refreshLook();
}

void Selectable::setColors(const ColorBlock& c) {
  colors_ = c;
  refreshLook();
}

Graphic* Selectable::targetGraphic() const {
  if (Graphic* g = target_.get()) return g;
  if (ownGraphicVersion_ != SceneVersion::current() || !gameObject()) {
    ownGraphic_ = getComponent<Graphic>();
    ownGraphicVersion_ = gameObject() ? SceneVersion::current() : 0;
  }
  return ownGraphic_;
}

void Selectable::setTargetGraphic(Graphic* graphic) {
  if (Graphic* old = targetGraphic(); old && old != graphic) old->setTint(Color::white());
  target_ = graphic;
  refreshLook();
}

Selectable::State Selectable::currentState() const {
  if (!isInteractable()) return State::Disabled;
  if (pressed_) return State::Pressed;
  UISystem* ui = gameObject() ? engine().system<UISystem>() : nullptr;
  if (ui && ui->currentSelectedGameObject() == gameObject()) return State::Selected;
  return State::Normal;
}

void Selectable::setPressed(bool v) {
  if (pressed_ == v) return;
  pressed_ = v;
  refreshLook();
}

void Selectable::refreshLook() {
  if (transition_ != SelectionTransition::ColorTint) return;
  Graphic* g = targetGraphic();
  if (!g) return;
  Color c = colors_.normal;
  switch (currentState()) {
    case State::Normal: break;
    case State::Pressed: c = colors_.pressed; break;
    case State::Selected: c = colors_.selected; break;
    case State::Disabled: c = colors_.disabled; break;
  }
  g->setTint(c * colors_.colorMultiplier);
}

void Button::press() {
  if (!gameObject() || !gameObject()->activeInHierarchy() || !enabled() || !isInteractable()) return;
  onClick.invoke();
}

}  // namespace platform
