#pragma once
// One power-up indicator of the HUD: shown while the power-up runs, its filled timer image
// showing the time left (fill 1 to 0).

#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/ui/graphic.h"

namespace velmora {

struct Powerup {
  platform::Ref<platform::SceneObject> powerupUI;
  platform::Ref<platform::Image> powerupTimer;
};

}  // namespace velmora
