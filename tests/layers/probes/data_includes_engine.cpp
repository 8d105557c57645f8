// Built only by the layer test: what the player record's layer may include, it finds.
#include "data/game_types.h"
#include "platform/core/log.h"
