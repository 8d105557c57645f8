#pragma once
// The controls, opened from the accessibility page's "Controls" row: climbing and going back,
// each with its keys and its controller button. Pressing an action's row waits for the next key
// or button, which becomes that action's (a key replaces its keys, a button its button); a
// reset brings the defaults back. The bindings are stored at once (data/control_bindings.h)
// and take effect at once.

#include <string>

#include "platform/engine.h"
#include "platform/input/input_bindings.h"
#include "platform/ui/text.h"

namespace velmora {

class ControlsPanel final : public platform::Component {
 public:
  template <class T>
  using Ref = platform::Ref<T>;

  // Bound by the panel's builder.
  Ref<platform::Text> climbStateTextUI, backStateTextUI;

  // "Space, Up / A": the keys, then the button, as the rows show them.
  static std::string Summary(const platform::ActionBinding& binding);
  // The pad's button as its face reads ("A", "Start", "D-pad up").
  static std::string ButtonLabel(platform::PadButton button);
  static constexpr const char* kWaiting = "Press a key or a button";

  void Open();
  void Close();
  void Rebind(platform::InputAction action);
  void ResetDefaults();
  bool waiting() const { return waiting_; }
  void Refresh();

  void Update() override;
  void OnDisable() override;

 private:
  bool waiting_ = false;
  platform::InputAction action_ = platform::InputAction::Climb;
};

}  // namespace velmora
