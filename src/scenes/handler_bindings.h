#pragma once
// Binds the interface's buttons to the game flow's handlers by name, the way a scene file
// binds its click events.

namespace velmora {

class GameManager;
class UIManager;

// Every button of ui.handlerButtons calls the GameManager operation it names. A name that the
// game flow lacks is logged once and the button does nothing.
void BindHandlers(UIManager& ui, GameManager& gm);

}  // namespace velmora
