#pragma once
// Widgets the pointer can press: the Selectable base and the Button.
//
// A press on a selectable that is interactable (its own flag and every canvas group above)
// makes it the UI selection; a press anywhere else clears the selection. A button calls its
// onClick handlers when a press that began on it is released on it without having turned into
// a drag of a scroll view. While pressed, the colour tint shows the pressed colour on the
// target graphic (the Graphic on the same object unless another is set).

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_event.h"

namespace platform {

class Fields;
class Graphic;

enum class SelectionTransition { None, ColorTint };

// Colours multiplied onto the target graphic in each state (times colorMultiplier).
struct ColorBlock {
  Color normal{1, 1, 1, 1};
  Color highlighted{0.96f, 0.96f, 0.96f, 1};
  Color pressed{0.784f, 0.784f, 0.784f, 1};
  Color selected{0.96f, 0.96f, 0.96f, 1};
  Color disabled{0.784f, 0.784f, 0.784f, 0.502f};
  float colorMultiplier = 1;
};

class Selectable : public Component {
 public:
  enum class State { Normal, Pressed, Selected, Disabled };

  bool interactable() const { return interactable_; }
  void setInteractable(bool v);
  // Own flag and every canvas group above.
  bool isInteractable() const;

  SelectionTransition transition() const { return transition_; }
  void setTransition(SelectionTransition t);
  const ColorBlock& colors() const { return colors_; }
  void setColors(const ColorBlock& c);
  Graphic* targetGraphic() const;
  void setTargetGraphic(Graphic* graphic);

  // Keyboard and controller focus (focus_navigator.h): whether the focus may land here (a
  // button that belongs to the flight, such as a pause button, says no), whether this is
  // where its screen's focus starts (a fallback start: where none of those can take it, such as
  // a panel's close when none of its own buttons can be pressed), and the rectangle the focus
  // ring hugs (its own unless set).
  bool navigable() const { return navigable_; }
  void setNavigable(bool v) { navigable_ = v; }
  bool firstFocus() const { return firstFocus_; }
  void setFirstFocus(bool v) { firstFocus_ = v; }
  bool fallbackFocus() const { return fallbackFocus_; }
  void setFallbackFocus(bool v) { fallbackFocus_ = v; }
  RectTransform* focusFrame() const { return focusFrame_.get(); }
  void setFocusFrame(RectTransform* rect) { focusFrame_ = rect; }

  State currentState() const;
  bool isPressed() const { return pressed_; }
  // Pushes the state's tint to the target graphic (the UI system does it every frame).
  void refreshLook();

  // Optional settings: interactable, transition ("None", "ColorTint"), normalColor,
  // pressedColor, selectedColor, disabledColor, colorMultiplier, navigable, firstFocus.
  void Configure(Fields& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The pointer pressed this selectable at a screen point, and while the press lasts it is
  // at `screen` (every frame, over the selectable or not). A slider follows it.
  virtual void pointerPressedAt(Vector2 /*screen*/) {}
  virtual void pointerHeldAt(Vector2 /*screen*/) {}

 private:
  friend class UISystem;
  void setPressed(bool v);

  bool interactable_ = true;
  bool pressed_ = false;
  bool navigable_ = true;
  bool firstFocus_ = false;
  bool fallbackFocus_ = false;
  Ref<RectTransform> focusFrame_;
  SelectionTransition transition_ = SelectionTransition::ColorTint;
  ColorBlock colors_;
  Ref<Graphic> target_;
  // The object's own graphic, found at a scene version: adding or removing a component bumps
  // it, so the looks refreshed every frame need not search the components again.
  mutable Graphic* ownGraphic_ = nullptr;
  mutable uint64_t ownGraphicVersion_ = 0;
};

class Button final : public Selectable {
 public:
  UIEvent<> onClick;
  // What a completed click does: the handlers, if the button is active and interactable.
  void press();
};

}  // namespace platform
