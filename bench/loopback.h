#pragma once
// Addresses on 127.0.0.1 for the benchmarks that load the main scene: its version check must
// neither reach out nor wait on a network.

#include <string>

namespace velmora::bench {

// A version-check address on a loopback port nothing listens on (connections are refused).
std::string UnreachableVersionURL();

}  // namespace velmora::bench
