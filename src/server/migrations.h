#pragma once
// The schema as numbered steps, each applied once and recorded in schema_migrations. The text
// is shared by both databases; a few words differ and are filled in per database.

#include <span>
#include <string>

namespace velmora::server {

struct Migration {
  int number;
  const char* sql;  // statements separated by ';', with {id} and {blob} to fill in
};

enum class SqlDialect { Sqlite, Postgres };

std::span<const Migration> Migrations();
std::string MigrationSql(const Migration& migration, SqlDialect dialect);

}  // namespace velmora::server
