#pragma once
// The public board pages served from the service's storage: every GET outside /v1/ goes here.
//
//   settings.pages = StoragePages(storage, clock);

#include "server/clock.h"
#include "server/server_settings.h"
#include "server/storage.h"

namespace velmora::server {

// Renders /, /boards/... and /players/{id} from `storage` (the week and day by `clock`); both
// must outlive the renderer.
PageRenderer StoragePages(Storage& storage, Clock& clock);

}  // namespace velmora::server
