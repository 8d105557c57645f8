#pragma once
// The embedded database: one SQLite file (write-ahead log, foreign writers wait up to 5 s).

#include <filesystem>
#include <memory>

#include "server/sql_connection.h"

struct sqlite3;

namespace velmora::server {

class SqliteConnection final : public SqlConnection {
 public:
  // Throws SqlError when the file cannot be opened.
  explicit SqliteConnection(const std::filesystem::path& file);
  ~SqliteConnection() override;
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  SqlDialect dialect() const override { return SqlDialect::Sqlite; }
  void script(const std::string& sql) override;
  std::vector<SqlRow> query(const std::string& sql, const std::vector<SqlValue>& params) override;
  void begin() override { script("BEGIN IMMEDIATE"); }
  void commit() override { script("COMMIT"); }
  void rollback() override;

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace velmora::server
