// Built only by the layer test: the engine reaching into the game.
#include "data/player_data.h"
