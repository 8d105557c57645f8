/*
 * Shows the two actions' bindings and replaces one with the next press. Rebind starts a capture in
 * the input system and sets waiting_; Update polls that capture, puts the result into the live
 * bindings and stores it. Key::Count and PadButton::Count mean that nothing was pressed or bound.
 * The flag and the capture have to end together, so a reset or a disable during a wait cancels the
 * capture too.
 */
#include "ui/controls_panel.h"

#include "data/control_bindings.h"
#include "platform/input/input.h"
#include "ui/widget_refs.h"

namespace velmora {

using platform::InputAction;
using platform::InputState;
using platform::Key;
using platform::PadButton;

std::string ControlsPanel::ButtonLabel(PadButton button) {
  switch (button) {
    case PadButton::A: return "A";
    case PadButton::B: return "B";
    case PadButton::X: return "X";
    case PadButton::Y: return "Y";
    case PadButton::Back: return "Back";
    case PadButton::Guide: return "Guide";
    case PadButton::Start: return "Start";
    case PadButton::LeftStick: return "Left stick";
    case PadButton::RightStick: return "Right stick";
    case PadButton::LeftShoulder: return "LB";
    case PadButton::RightShoulder: return "RB";
    case PadButton::DPadUp: return "D-pad up";
    case PadButton::DPadDown: return "D-pad down";
    case PadButton::DPadLeft: return "D-pad left";
    case PadButton::DPadRight: return "D-pad right";
    case PadButton::Count: break;
  }
  return "";
}

std::string ControlsPanel::Summary(const platform::ActionBinding& binding) {
  std::string keys = platform::KeysText(binding);
  const std::string button = binding.pad == PadButton::Count ? std::string() : ButtonLabel(binding.pad);
  if (keys.empty()) return button;
  // The slash appears only between two filled halves; an action with neither keys nor a button
  // gives an empty text.
  return button.empty() ? keys : keys + " / " + button;
}

void ControlsPanel::Open() {
  gameObject()->setActive(true);
  // Needed after a wait that ended by closing: OnDisable clears waiting_ but leaves the prompt in
  // the row's text.
  Refresh();
}

void ControlsPanel::Close() { gameObject()->setActive(false); }

void ControlsPanel::Rebind(InputAction action) {
  // There is one wait at a time: pressing the other row during a wait moves the prompt there.
  action_ = action;
  waiting_ = true;
  InputState::of(engine()).captureNextPress();
  Refresh();
}

void ControlsPanel::ResetDefaults() {
  ResetBindings();
  InputState& in = InputState::of(engine());
  in.setBindings(platform::InputBindings{});
  if (waiting_) in.cancelCapture();
  waiting_ = false;
  Refresh();
}

void ControlsPanel::Refresh() {
  const platform::InputBindings& b = InputState::of(engine()).bindings();
  const bool climbWaits = waiting_ && action_ == InputAction::Climb;
  const bool backWaits = waiting_ && action_ == InputAction::Back;
  SetText(climbStateTextUI, climbWaits ? kWaiting : Summary(b.climb));
  SetText(backStateTextUI, backWaits ? kWaiting : Summary(b.back));
}

void ControlsPanel::Update() {
  if (!waiting_) return;
  InputState& in = InputState::of(engine());
  const Key key = in.capturedKey();
  const PadButton pad = in.capturedPad();
  if (key == Key::Count && pad == PadButton::Count) {
    if (!in.capturing()) {  // the wait was cut short (focus lost): nothing changes
      waiting_ = false;
      Refresh();
    }
    return;
  }
  // Edits a copy of the whole set, so the other action and the untouched half of this one keep
  // their bindings.
  platform::InputBindings next = in.bindings();
  platform::ActionBinding& binding = next.of(action_);
  // The new key replaces the whole list, so "Space, Up" becomes that key alone. If a key and a
  // button were both captured, the key wins and the button stays as it was.
  if (key != Key::Count) binding.keys = {key, Key::Count};
  else binding.pad = pad;
  in.setBindings(next);
  StoreBindings(next);
  waiting_ = false;
  Refresh();
}

void ControlsPanel::OnDisable() {
  if (!waiting_) return;
  waiting_ = false;
  // Checked for null, unlike the uses of InputState::of above: with no input system there is no
  // capture to cancel.
  if (auto* in = engine().system<InputState>()) in->cancelCapture();
}

}  // namespace velmora
