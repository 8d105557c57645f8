#include "flow/menu.h"

namespace velmora {

void menu::NextScene() { engine().scenes().loadScene(kNextScene); }

}  // namespace velmora
