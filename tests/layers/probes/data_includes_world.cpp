// Built only by the layer test: the player record's layer reaching up into the corridor's.
#include "world/level_controller.h"
