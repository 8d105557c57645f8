#pragma once
// What the player's actions are bound to: the keys and the controller button of climbing and
// of going back. The menus' own keys (arrows, Tab, Return, Space, the pad's d-pad and A) stay
// as they are whatever the bindings say.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/input/keys.h"

namespace platform {

enum class InputAction : uint8_t { Climb, Back };
inline constexpr int kInputActionCount = 2;

struct ActionBinding {
  // Up to two keys; Key::Count marks an empty place.
  std::array<Key, 2> keys{Key::Count, Key::Count};
  PadButton pad = PadButton::Count;  // Count: none

  bool hasKey(Key k) const { return k != Key::Count && (keys[0] == k || keys[1] == k); }
  bool operator==(const ActionBinding&) const = default;
};

struct InputBindings {
  ActionBinding climb{{Key::Space, Key::Up}, PadButton::A};
  ActionBinding back{{Key::Escape, Key::Backspace}, PadButton::B};

  ActionBinding& of(InputAction a) { return a == InputAction::Climb ? climb : back; }
  const ActionBinding& of(InputAction a) const { return a == InputAction::Climb ? climb : back; }
  bool operator==(const InputBindings&) const = default;
};

// "Space, Up" for the keys of a binding ("" when it has none); its button's name ("a").
std::string KeysText(const ActionBinding& binding);
// The stored form of one action's binding, "Space+Up|a" (no key is named '+' or '|'); reading it back refuses a text that
// names no known key and no known button (the caller keeps the default then).
std::string BindingText(const ActionBinding& binding);
bool ParseBinding(std::string_view text, ActionBinding& out);

}  // namespace platform
