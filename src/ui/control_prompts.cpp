#include "ui/control_prompts.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"
#include "ui/controls_panel.h"

namespace velmora {

using platform::InputDevice;

namespace {

// The tap-to-start label's backing hugs its text.
void FitBacking(platform::Text& label) {
  platform::Transform* parent = label.transform().parent();
  platform::Transform* backing = parent ? parent->find("TapBacking") : nullptr;
  if (!backing) return;
  auto& rect = platform::RectTransform::of(*backing->gameObject());
  const float width = label.measure(label.text(), static_cast<float>(label.fontSize())).x;
  constexpr float kPulse = 1.1f;
  const float wanted = std::min(900.0f, std::max(rect.sizeDelta().x, width * kPulse + 90));
  if (wanted != rect.sizeDelta().x) rect.setSizeDelta({wanted, rect.sizeDelta().y});
}

}  // namespace

std::string ControlPrompts::Say(Hint hint, InputDevice device, const platform::InputBindings& bindings) {
  std::string control;
  if (device == InputDevice::Keyboard) {
    // Starting and resuming are the menus' press (Space presses the focus); climbing is its own key.
    const platform::Key key = hint == Hint::Hold ? bindings.climb.keys[0] : platform::Key::Space;
    if (key != platform::Key::Count) control = std::string(platform::KeyName(key));
  } else if (device == InputDevice::Pad) {
    const platform::PadButton b = hint == Hint::Hold ? bindings.climb.pad : platform::PadButton::A;
    if (b != platform::PadButton::Count) control = ControlsPanel::ButtonLabel(b);
  }
  switch (hint) {
    case Hint::Start: return control.empty() ? "Tap to Start" : "Press " + control + " to Start";
    case Hint::Hold: return control.empty() ? "Hold to climb" : "Hold " + control + " to climb";
    case Hint::Resume: return control.empty() ? "Tap to resume" : "Press " + control + " to resume";
  }
  return {};
}

void ControlPrompts::Watch(platform::Text* label, Hint hint) {
  if (label) watched_.push_back({label, hint, {}});
}

void ControlPrompts::refreshWords(InputDevice device, const platform::InputBindings& bindings) {
  known_ = true;
  device_ = device;
  bindings_ = bindings;
  for (int h = 0; h < kHints; ++h) {
    const auto hint = static_cast<Hint>(h);
    words_[h] = {Say(hint, InputDevice::Pointer, bindings), Say(hint, InputDevice::Keyboard, bindings),
                 Say(hint, InputDevice::Pad, bindings)};
    wanted_[h] = Say(hint, device, bindings);
  }
}

void ControlPrompts::LateUpdate() {
  const platform::InputState& in = platform::InputState::of(engine());
  if (!known_ || in.lastDevice() != device_ || !(in.bindings() == bindings_)) refreshWords(in.lastDevice(), in.bindings());
  for (Watched& w : watched_) {
    platform::Text* label = w.label.get();
    if (!label) continue;
    const auto h = static_cast<size_t>(w.hint);
    const std::string& now = label->text();
    if (now == wanted_[h]) continue;
    const bool hint = now == w.written || std::find(words_[h].begin(), words_[h].end(), now) != words_[h].end();
    if (!hint) continue;
    label->setText(wanted_[h]);
    w.written = wanted_[h];
    if (w.hint == Hint::Start) FitBacking(*label);
  }
}

}  // namespace velmora
