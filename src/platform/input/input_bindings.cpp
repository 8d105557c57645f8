#include "platform/input/input_bindings.h"

namespace platform {

std::string KeysText(const ActionBinding& binding) {
  std::string out;
  for (Key k : binding.keys) {
    if (k == Key::Count) continue;
    if (!out.empty()) out += ", ";
    out += KeyName(k);
  }
  return out;
}

std::string BindingText(const ActionBinding& binding) {
  std::string out;
  for (Key k : binding.keys) {
    if (k == Key::Count) continue;
    if (!out.empty()) out += '+';
    out += KeyName(k);
  }
  out += '|';
  if (binding.pad != PadButton::Count) out += PadButtonName(binding.pad);
  return out;
}

bool ParseBinding(std::string_view text, ActionBinding& out) {
  const size_t bar = text.find('|');
  if (bar == std::string_view::npos) return false;
  ActionBinding read;
  std::string_view keys = text.substr(0, bar);
  size_t placed = 0;
  while (!keys.empty()) {
    const size_t comma = keys.find('+');
    const std::string_view name = keys.substr(0, comma);
    keys = comma == std::string_view::npos ? std::string_view() : keys.substr(comma + 1);
    auto key = KeyFromName(name);
    if (!key || placed == read.keys.size()) return false;
    read.keys[placed++] = *key;
  }
  const std::string_view pad = text.substr(bar + 1);
  if (!pad.empty()) {
    auto button = PadButtonFromName(pad);
    if (!button) return false;
    read.pad = *button;
  }
  if (placed == 0 && read.pad == PadButton::Count) return false;
  out = read;
  return true;
}

}  // namespace platform
