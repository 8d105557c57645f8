#pragma once
// The widgets of one upgrade row of the shop's power-up section (filled by ShopManager).

#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"

namespace velmora {

struct PowerupUpgradeButton {
  platform::Ref<platform::SceneObject> mainButton;
  platform::Ref<platform::SceneObject> maxLabel;
  platform::Ref<platform::SceneObject> secondsLabel;
  platform::Ref<platform::Text> currentValueTextUI;
  platform::Ref<platform::Text> coinsRequiredTextUI;
};

}  // namespace velmora
