#pragma once
// Opens the storage a --database option names: a SQLite file (the default, in the data
// folder) or a PostgreSQL server (postgresql://...).

#include <filesystem>
#include <memory>
#include <string>

#include "server/storage.h"

namespace velmora::server {

// Throws SqlError with a message that names the fix when the database cannot be opened.
std::unique_ptr<Storage> OpenStorage(const std::string& database, const std::filesystem::path& dataDir,
                                     int connections = 8);

}  // namespace velmora::server
