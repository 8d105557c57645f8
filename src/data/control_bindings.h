#pragma once
// The player's controls: what climbs and what goes back, on the keyboard and on a controller.
// Like the comfort settings they belong to this device, so they live in the preference store,
// one string a action ("Space+Up|a", platform::BindingText); a missing or unreadable value is
// the default.
//
//   platform::InputState::of(engine).setBindings(StoredBindings());

#include <string_view>

#include "platform/input/input_bindings.h"

namespace velmora {

namespace prefs {
inline constexpr std::string_view climbControls = "controls.climb";  // string
inline constexpr std::string_view backControls = "controls.back";    // string
}  // namespace prefs

platform::InputBindings StoredBindings();
// Writes both actions and saves the store.
void StoreBindings(const platform::InputBindings& bindings);
// Forgets the player's bindings (the defaults hold again) and saves the store.
void ResetBindings();

}  // namespace velmora
