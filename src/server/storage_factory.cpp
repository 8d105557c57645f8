/*
 * Turns the database option into a pool for SqlStorage, which takes ownership: at least one
 * connection for a PostgreSQL address, exactly one for a SQLite file.
 */
#include "server/storage_factory.h"

#include <algorithm>

#include "server/postgres_connection.h"
#include "server/sql_storage.h"
#include "server/sqlite_connection.h"

namespace velmora::server {

std::unique_ptr<Storage> OpenStorage(const std::string& database, const std::filesystem::path& dataDir,
                                     int connections) {
  std::vector<std::unique_ptr<SqlConnection>> pool;
  if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0) {
    for (int i = 0; i < std::max(1, connections); ++i) pool.push_back(OpenPostgres(database));
  } else {
    std::filesystem::path file = database.empty() ? dataDir / "velmora.db" : std::filesystem::path(database);
    // Drops the 7 characters of the prefix: "sqlite:runs.db" becomes "runs.db".
    if (database.rfind("sqlite:", 0) == 0) file = database.substr(7);
    std::error_code error;
    // A failure here is not reported; opening the file below throws if the folder is missing.
    std::filesystem::create_directories(file.parent_path().empty() ? "." : file.parent_path(), error);
    pool.push_back(std::make_unique<SqliteConnection>(file));
  }
  return std::make_unique<SqlStorage>(std::move(pool));
}

}  // namespace velmora::server
