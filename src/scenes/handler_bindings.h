#pragma once
// Binds the interface's buttons to the game flow's handlers by name, the way a scene file
// binds its click events.

#include <string_view>
#include <vector>

namespace velmora {

class GameManager;
class UIManager;

// Every button of ui.handlerButtons calls the GameManager operation it names. A name that the
// game flow lacks is logged once and the button does nothing.
void BindHandlers(UIManager& ui, GameManager& gm);

// Every handler name a button may carry, the game flow's and the shop's.
std::vector<std::string_view> HandlerNames();

}  // namespace velmora
