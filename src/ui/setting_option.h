#pragma once
// One toggle row of the settings menu: its icon and its state word.

#include <string>

#include "platform/core/handle.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace velmora {

struct SettingOption {
  platform::Ref<platform::Image> settingIcon;
  platform::Ref<platform::Text> settingStateTextUI;
  std::string offStateText = "Off";
  std::string onStateText = "On";
  // Sprite resource paths.
  std::string offStateIcon;
  std::string onStateIcon;
};

}  // namespace velmora
