#pragma once
// The command line of velmora-server.

#include <filesystem>
#include <optional>
#include <string>

#include "server/server_settings.h"

namespace velmora::server {

struct ServerOptions {
  ServerSettings settings;
  std::filesystem::path dataDir = "velmora-server-data";
  std::string database;  // empty: <data dir>/velmora.db
  bool help = false;
  bool version = false;
};

extern const char* const kServerUsage;

// Nothing, with `error` set, when an option is unknown or its value is not valid.
std::optional<ServerOptions> ParseServerOptions(int argc, const char* const* argv, std::string& error);

}  // namespace velmora::server
