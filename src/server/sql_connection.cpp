/*
 * Converts database values to the type the caller asks for and brings the schema up to date. The
 * SqlRow readers accept several stored types because a connection may hand numbers over as text;
 * NULL becomes 0 or empty, so callers that must tell them apart test isNull first. Migrate works
 * over any SqlConnection.
 */
#include "server/sql_connection.h"

#include <charconv>

namespace velmora::server {

int64_t SqlRow::integer(size_t i) const {
  const SqlValue& v = values.at(i);
  if (const auto* n = std::get_if<int64_t>(&v)) return *n;
  // Truncates toward zero: 2.9 gives 2.
  if (const auto* d = std::get_if<double>(&v)) return static_cast<int64_t>(*d);
  if (const auto* s = std::get_if<std::string>(&v)) {
    int64_t out = 0;
    const auto [end, error] = std::from_chars(s->data(), s->data() + s->size(), out);
    // The whole text must parse, so "12a" throws instead of reading as 12.
    if (error == std::errc() && end == s->data() + s->size()) return out;
    throw SqlError("not an integer: " + *s);
  }
  return 0;
}

double SqlRow::real(size_t i) const {
  const SqlValue& v = values.at(i);
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* n = std::get_if<int64_t>(&v)) return static_cast<double>(*n);
  if (const auto* s = std::get_if<std::string>(&v)) return std::stod(*s);
  return 0;
}

std::string SqlRow::text(size_t i) const {
  const SqlValue& v = values.at(i);
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* n = std::get_if<int64_t>(&v)) return std::to_string(*n);
  if (const auto* b = std::get_if<std::vector<uint8_t>>(&v)) return std::string(b->begin(), b->end());
  return {};
}

std::vector<uint8_t> SqlRow::bytes(size_t i) const {
  const SqlValue& v = values.at(i);
  if (const auto* b = std::get_if<std::vector<uint8_t>>(&v)) return *b;
  if (const auto* s = std::get_if<std::string>(&v)) return {s->begin(), s->end()};
  return {};
}

void Migrate(SqlConnection& c) {
  c.script("CREATE TABLE IF NOT EXISTS schema_migrations (version BIGINT PRIMARY KEY, applied_at BIGINT NOT NULL)");
  for (const Migration& m : Migrations()) {
    c.begin();
    try {
      // The version row is written in the same transaction as the script, so a failure rolls both
      // back and the next call tries again.
      if (c.query("SELECT version FROM schema_migrations WHERE version = $1", {int64_t{m.number}}).empty()) {
        c.script(MigrationSql(m, c.dialect()));
        c.query("INSERT INTO schema_migrations (version, applied_at) VALUES ($1, 0)", {int64_t{m.number}});
      }
      c.commit();
    } catch (...) {
      c.rollback();
      throw;
    }
  }
}

}  // namespace velmora::server
