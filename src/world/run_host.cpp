#include "world/run_host.h"

namespace velmora {

HostRef<RunHost>& RunHost::registered() {
  static HostRef<RunHost> host;
  return host;
}

RunHost* RunHost::Current() { return registered().get(); }

}  // namespace velmora
