#include "data/control_bindings.h"

#include <string>

#include "platform/core/log.h"
#include "platform/services/preferences.h"

namespace velmora {

namespace {

void Read(std::string_view key, platform::ActionBinding& binding) {
  if (!platform::Preferences::hasKey(key)) return;
  const std::string text = platform::Preferences::getString(key);
  if (!platform::ParseBinding(text, binding))
    platform::Log::warning("controls: " + std::string(key) + " \"" + text + "\" names no key or button; the default holds");
}

}  // namespace

platform::InputBindings StoredBindings() {
  platform::InputBindings b;
  Read(prefs::climbControls, b.climb);
  Read(prefs::backControls, b.back);
  return b;
}

void StoreBindings(const platform::InputBindings& bindings) {
  platform::Preferences::setString(prefs::climbControls, platform::BindingText(bindings.climb));
  platform::Preferences::setString(prefs::backControls, platform::BindingText(bindings.back));
  platform::Preferences::save();
}

void ResetBindings() {
  platform::Preferences::deleteKey(prefs::climbControls);
  platform::Preferences::deleteKey(prefs::backControls);
  platform::Preferences::save();
}

}  // namespace velmora
