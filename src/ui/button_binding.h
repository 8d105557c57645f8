#pragma once
// A button of the interface and the name of the game-flow handler it calls ("_OpenShop").
// The screens are built without the game flow; the scene builder walks these and binds each
// button's onClick to the handler of that name.

#include <string>

#include "platform/core/handle.h"
#include "platform/ui/selectable.h"

namespace velmora {

struct ButtonBinding {
  std::string handler;
  platform::Ref<platform::Button> button;
};

}  // namespace velmora
