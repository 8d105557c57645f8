/*
 * Translates keys and controller buttons to their names and back through two tables indexed by the
 * enum values. The name functions read a table at the value's index, and the lookups search the
 * same table and turn the matching index back into the enum, so both directions agree as long as
 * tables and enums share one order.
 */
#include "platform/input/keys.h"

#include <array>

namespace platform {

namespace {

// In the order of the enums.
constexpr std::array<std::string_view, kKeyCount> kKeyNames{
    "Space", "Return", "Escape", "Backspace", "Tab", "Up", "Down", "Left", "Right",
    "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt",
    "Home", "End", "PageUp", "PageDown", "Insert", "Delete", "Keypad Enter",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "-", "=", "[", "]", ";", "'", ",", ".", "/", "\\", "`"};

// Follows the order of PadButton. A new button needs its name at the same position; too few names
// still compile and leave the last entries empty.
constexpr std::array<std::string_view, kPadButtonCount> kPadNames{
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder",
    "dpup", "dpdown", "dpleft", "dpright"};

// Folds only the letters A to Z, independent of the locale, so "left shift" matches "Left Shift".
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The position of the match is the enum value: "escape" is found at index 2, which is Key::Escape.
// An unknown name gives nullopt.
template <class E, size_t N>
std::optional<E> Find(const std::array<std::string_view, N>& names, std::string_view name) {
  for (size_t i = 0; i < N; ++i)
    if (SameIgnoringCase(names[i], name)) return static_cast<E>(i);
  return std::nullopt;
}

}  // namespace

std::string_view KeyName(Key key) {
  const auto i = static_cast<size_t>(key);
  // Count and anything above it lie outside the table and give an empty name.
  return i < kKeyNames.size() ? kKeyNames[i] : std::string_view();
}
std::optional<Key> KeyFromName(std::string_view name) { return Find<Key>(kKeyNames, name); }

std::string_view PadButtonName(PadButton button) {
  const auto i = static_cast<size_t>(button);
  return i < kPadNames.size() ? kPadNames[i] : std::string_view();
}
std::optional<PadButton> PadButtonFromName(std::string_view name) { return Find<PadButton>(kPadNames, name); }

}  // namespace platform
