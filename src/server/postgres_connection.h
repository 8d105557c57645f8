#pragma once
// A PostgreSQL connection (libpqxx) for servers that share one database. Parameters travel as
// text beside the statement (bytea in its hex form), never inside it.

#include <memory>
#include <string>

#include "server/sql_connection.h"

namespace velmora::server {

class PostgresConnection final : public SqlConnection {
 public:
  // Throws SqlError when the server cannot be reached.
  explicit PostgresConnection(const std::string& url);
  ~PostgresConnection() override;

  SqlDialect dialect() const override { return SqlDialect::Postgres; }
  void script(const std::string& sql) override;
  std::vector<SqlRow> query(const std::string& sql, const std::vector<SqlValue>& params) override;
  void begin() override { script("BEGIN"); }
  void commit() override { script("COMMIT"); }
  void rollback() override;

 private:
  struct Session;  // the libpqxx connection and its open work
  std::unique_ptr<Session> session_;
};

std::unique_ptr<SqlConnection> OpenPostgres(const std::string& url);

}  // namespace velmora::server
