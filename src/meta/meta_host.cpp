/*
 * Holds the registered host in a function-local static, built on first use.
 */
#include "meta/meta_host.h"

namespace velmora {

HostRef<MetaHost>& MetaHost::registered() {
  static HostRef<MetaHost> host;
  return host;
}

MetaHost* MetaHost::Current() { return registered().get(); }

}  // namespace velmora
