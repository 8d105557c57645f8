#pragma once
// The interface's control hints in the words of the device used last: "Tap to Start" for the
// pointer, "Press Space to Start" at the keyboard, "Press A to Start" on a controller; likewise
// "Hold to climb" (with the climb's own key or button) and "Tap to resume". A label that shows
// something else ("Loading...") is left alone. On a controller a face button's letter is drawn
// as the pad prints it, a coloured disc (A green, B red, X blue, Y yellow) over the letter.

#include <array>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/input/input_bindings.h"
#include "platform/ui/text.h"

namespace velmora {

class ControlPrompts final : public platform::Component {
 public:
  enum class Hint { Start, Hold, Resume };
  static constexpr int kHints = 3;

  // The hint as the device says it; the pointer's words when the device has nothing bound.
  static std::string Say(Hint hint, platform::InputDevice device, const platform::InputBindings& bindings);

  // The labels that show a hint (bound by the interface's builder), with the disc drawn over a
  // face button's letter (layout::PadGlyph; none: the letter alone).
  void Watch(platform::Text* label, Hint hint, platform::Image* glyph = nullptr);
  // The disc's colour for a face button; alpha 0 for any other button.
  static platform::Color FaceColor(platform::PadButton button);

  void LateUpdate() override;

 private:
  struct Watched {
    platform::Ref<platform::Text> label;
    Hint hint;
    std::string written;  // what this wrote last, so a hint in older words is known again
    platform::Ref<platform::Image> glyph;
  };
  void refreshWords(platform::InputDevice device, const platform::InputBindings& bindings);
  void placeGlyph(Watched& w);

  std::vector<Watched> watched_;
  bool known_ = false;
  platform::InputDevice device_ = platform::InputDevice::Pointer;
  platform::InputBindings bindings_;
  // Per hint: the words for each device, the wanted one first.
  std::array<std::array<std::string, 3>, kHints> words_;
  std::array<std::string, kHints> wanted_;
  std::array<platform::PadButton, kHints> pad_{};  // the button each hint names on a controller
};

}  // namespace velmora
