/*
 * Runs SQL on one SQLite handle and throws SqlError on failure. script() takes whole batches and
 * drops their rows, while query() compiles one statement, binds the values and copies every row
 * out before it returns. The handle is opened without SQLite's own mutex, so callers must not use
 * one connection from two threads at once.
 */
#include "server/sqlite_connection.h"

#include <sqlite3.h>

namespace velmora::server {

namespace {

// Lets a unique_ptr finalize the statement on each way out of query(), the throws included.
struct StatementCloser {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};

}  // namespace

SqliteConnection::SqliteConnection(const std::filesystem::path& file) {
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    // SQLite usually gives a handle even when opening fails. The message is copied before the
    // close that frees it, and the close is needed here because a throwing constructor never
    // reaches the destructor.
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw SqlError("cannot open " + file.string() + ": " + message);
  }
  sqlite3_busy_timeout(db_, 5000);
  // SQLite keeps foreign key checks per connection, so they must be switched on at each open.
  script("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON");
}

SqliteConnection::~SqliteConnection() { sqlite3_close(db_); }

void SqliteConnection::script(const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    // The text belongs to SQLite, so it is copied before being freed; freeing null does nothing.
    const std::string message = error ? error : sqlite3_errmsg(db_);
    sqlite3_free(error);
    throw SqlError(message);
  }
}

void SqliteConnection::rollback() {
  // SQLite ends the transaction itself after some errors, and autocommit is then on again. The
  // result is ignored, so a failing rollback does not hide the error that led to it.
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

// Only the first statement in `sql` is run; several need script(). A statement without results
// gives an empty vector.
std::vector<SqlRow> SqliteConnection::query(const std::string& sql, const std::vector<SqlValue>& params) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK)
    throw SqlError(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
  std::unique_ptr<sqlite3_stmt, StatementCloser> statement(raw);
  if (sqlite3_bind_parameter_count(raw) != static_cast<int>(params.size()))
    throw SqlError("wrong number of parameters for: " + sql);
  for (size_t i = 0; i < params.size(); ++i) {
    // By name, so a statement may use $2 before $1 or one parameter twice.
    const std::string name = "$" + std::to_string(i + 1);
    // SQLite numbers names as they first appear: in "a = $2 AND b = $1", $2 has index 1, so
    // params[1] is bound there.
    const int at = sqlite3_bind_parameter_index(raw, name.c_str());
    if (at == 0) throw SqlError("no parameter " + name + " in: " + sql);
    const SqlValue& v = params[i];
    int rc = SQLITE_OK;
    // SQLITE_TRANSIENT makes SQLite take its own copy. An empty vector may have a null data
    // pointer, which would bind NULL instead of an empty blob.
    if (std::holds_alternative<std::nullptr_t>(v)) rc = sqlite3_bind_null(raw, at);
    else if (const auto* n = std::get_if<int64_t>(&v)) rc = sqlite3_bind_int64(raw, at, *n);
    else if (const auto* d = std::get_if<double>(&v)) rc = sqlite3_bind_double(raw, at, *d);
    else if (const auto* s = std::get_if<std::string>(&v))
      rc = sqlite3_bind_text64(raw, at, s->data(), s->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    else if (const auto* b = std::get_if<std::vector<uint8_t>>(&v))
      rc = b->empty() ? sqlite3_bind_zeroblob(raw, at, 0) : sqlite3_bind_blob64(raw, at, b->data(), b->size(), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) throw SqlError(sqlite3_errmsg(db_));
  }
  std::vector<SqlRow> rows;
  for (;;) {
    const int rc = sqlite3_step(raw);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) throw SqlError(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
    SqlRow row;
    const int columns = sqlite3_column_count(raw);
    row.values.reserve(columns);
    for (int c = 0; c < columns; ++c) {
      // The type is that of this row's value, so one column can give different types in different
      // rows.
      switch (sqlite3_column_type(raw, c)) {
        case SQLITE_INTEGER: row.values.emplace_back(int64_t{sqlite3_column_int64(raw, c)}); break;
        case SQLITE_FLOAT: row.values.emplace_back(sqlite3_column_double(raw, c)); break;
        case SQLITE_TEXT: {
          // The pointer lasts only until the next step, and the byte count is asked for after the
          // text, since fetching the text may convert it.
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, c));
          row.values.emplace_back(std::string(text, static_cast<size_t>(sqlite3_column_bytes(raw, c))));
          break;
        }
        case SQLITE_BLOB: {
          const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(raw, c));
          row.values.emplace_back(std::vector<uint8_t>(data, data + sqlite3_column_bytes(raw, c)));
          break;
        }
        default: row.values.emplace_back(nullptr); break;
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace velmora::server
