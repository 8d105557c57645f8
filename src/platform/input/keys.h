#pragma once
// Keyboard keys and controller buttons by name, as SDL names them ("Space", "Return",
// "Left Shift", "A"; the pad's "a", "b", "dpup", "start"), so scripts, recordings and stored
// bindings read the same words a player sees in SDL's own tools.
//
// Only the keys a player would bind or navigate with are known; any other key reaches the game
// as nothing. Lookups ignore letter case.

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

enum class Key : uint8_t {
  // clang-format off
  Space, Return, Escape, Backspace, Tab, Up, Down, Left, Right,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  Home, End, PageUp, PageDown, Insert, Delete, KeypadEnter,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Minus, Equals, LeftBracket, RightBracket, Semicolon, Quote, Comma, Period, Slash, Backslash, Backquote,
  // clang-format on
  Count
};

enum class PadButton : uint8_t {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DPadUp, DPadDown, DPadLeft, DPadRight,
  Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);
inline constexpr int kPadButtonCount = static_cast<int>(PadButton::Count);

// SDL's name of the key ("Left Shift"); "" for Count.
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);
// SDL's name of the button ("a", "dpleft").
std::string_view PadButtonName(PadButton button);
std::optional<PadButton> PadButtonFromName(std::string_view name);

// Which device the player used last: pointer (mouse or touch), keyboard or a controller.
enum class InputDevice : uint8_t { Pointer, Keyboard, Pad };

}  // namespace platform
