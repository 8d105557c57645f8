// Built only by the layer test: the engine reaching into the desktop backend.
#include "platform/desktop/desktop_backend.h"
