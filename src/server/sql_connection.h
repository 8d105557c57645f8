#pragma once
// One database connection as the storage sees it: parameterised statements ($1, $2, ... in
// both databases) returning rows of plain values. Parameters are always bound, never spliced.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "server/migrations.h"

namespace velmora::server {

using SqlValue = std::variant<std::nullptr_t, int64_t, double, std::string, std::vector<uint8_t>>;

struct SqlRow {
  std::vector<SqlValue> values;
  bool isNull(size_t i) const { return std::holds_alternative<std::nullptr_t>(values.at(i)); }
  int64_t integer(size_t i) const;
  double real(size_t i) const;
  std::string text(size_t i) const;
  std::vector<uint8_t> bytes(size_t i) const;
};

struct SqlError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  virtual SqlDialect dialect() const = 0;
  // Runs a script of statements without parameters (the migrations).
  virtual void script(const std::string& sql) = 0;
  virtual std::vector<SqlRow> query(const std::string& sql, const std::vector<SqlValue>& params = {}) = 0;
  // A write transaction: SQLite takes its write lock at once so two writers never deadlock.
  virtual void begin() = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;
};

// Applies the migrations the database lacks, in order, each in its own transaction.
void Migrate(SqlConnection& connection);

}  // namespace velmora::server
