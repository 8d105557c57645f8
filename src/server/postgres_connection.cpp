/*
 * Runs SQL on PostgreSQL through libpqxx and turns the results into SqlRow values. query writes
 * each parameter as text or NULL, sends it apart from the statement and copies the result out;
 * script passes plain statements, among them BEGIN and COMMIT, to the same open work. Errors from
 * libpqxx leave as SqlError, except those of rollback, which are dropped.
 */
#include "server/postgres_connection.h"

#include <cstdio>
#include <pqxx/pqxx>

#include "wire/encoding.h"

namespace velmora::server {
namespace {

// The flag keeps NULL apart from an empty string, which the text alone could not do.
struct PgParam {
  bool null = false;
  std::string text;
};

}  // namespace
}  // namespace velmora::server

namespace pqxx {
template <>
struct string_traits<velmora::server::PgParam> {
  using P = velmora::server::PgParam;
  static constexpr const char* name() noexcept { return "PgParam"; }
  static constexpr bool has_null() noexcept { return true; }
  static bool is_null(const P& p) { return p.null; }
  static P null() { return {true, {}}; }
  static void from_string(const char text[], P& p) { p = {false, text}; }
  static std::string to_string(const P& p) { return p.text; }
};
}  // namespace pqxx

namespace velmora::server {

namespace {

constexpr unsigned kByteaOid = 17;

PgParam ToParam(const SqlValue& v) {
  if (std::holds_alternative<std::nullptr_t>(v)) return {true, {}};
  if (const auto* n = std::get_if<int64_t>(&v)) return {false, std::to_string(*n)};
  if (const auto* d = std::get_if<double>(&v)) {
    char text[40];
    // 17 significant digits are enough to read back the same double.
    std::snprintf(text, sizeof text, "%.17g", *d);
    return {false, text};
  }
  if (const auto* s = std::get_if<std::string>(&v)) return {false, *s};
  const auto& b = std::get<std::vector<uint8_t>>(v);
  return {false, "\\x" + wire::ToHex(b.data(), b.size())};
}

}  // namespace

// Transactions are opened and closed by statements of ours on a work that never commits itself.
struct PostgresConnection::Session {
  // The connection is declared before the work that uses it, so it is built first and destroyed
  // last.
  explicit Session(const std::string& url) : connection(url), work(connection) {}
  pqxx::connection connection;
  pqxx::nontransaction work;
};

PostgresConnection::PostgresConnection(const std::string& url) {
  try {
    session_ = std::make_unique<Session>(url);
  } catch (const std::exception& e) {
    throw SqlError(std::string("cannot reach the PostgreSQL server: ") + e.what());
  }
}

// Defined here because unique_ptr needs the complete Session to delete it.
PostgresConnection::~PostgresConnection() = default;

void PostgresConnection::script(const std::string& sql) {
  try {
    session_->work.exec(sql);
  } catch (const std::exception& e) {
    throw SqlError(e.what());
  }
}

// Callers roll back while handling another exception, so a failure here must not replace it.
void PostgresConnection::rollback() {
  try {
    session_->work.exec("ROLLBACK");
  } catch (const std::exception&) {
  }
}

std::vector<SqlRow> PostgresConnection::query(const std::string& sql, const std::vector<SqlValue>& params) {
  std::vector<PgParam> texts;
  texts.reserve(params.size());
  for (const SqlValue& v : params) texts.push_back(ToParam(v));
  pqxx::result result;
  try {
    result = session_->work.exec_params(sql, pqxx::prepare::make_dynamic_params(texts));
  } catch (const std::exception& e) {
    throw SqlError(std::string(e.what()) + " in: " + sql);
  }
  std::vector<SqlRow> rows;
  rows.reserve(result.size());
  for (const auto& r : result) {
    SqlRow row;
    for (pqxx::row::size_type c = 0; c < r.size(); ++c) {
      const pqxx::field f = r[c];
      if (f.is_null()) {
        row.values.emplace_back(nullptr);
      } else if (result.column_type(c) == kByteaOid) {
        // bytea arrives in its escaped text form; binarystring decodes it to the raw bytes.
        const pqxx::binarystring bytes(f);
        row.values.emplace_back(std::vector<uint8_t>(bytes.data(), bytes.data() + bytes.size()));
      } else {
        // Numbers stay text here too; SqlRow::integer and real parse them when they are read.
        row.values.emplace_back(std::string(f.c_str(), f.size()));
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::unique_ptr<SqlConnection> OpenPostgres(const std::string& url) { return std::make_unique<PostgresConnection>(url); }

}  // namespace velmora::server
