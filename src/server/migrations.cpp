/*
 * Holds the database schema as numbered SQL steps and writes a step out in the words of one
 * database. The steps are constant text with {id} and {blob} where the databases differ;
 * MigrationSql() fills these in on a copy, so the same step can be written for either dialect.
 * Nothing here runs the statements.
 */
#include "server/migrations.h"

#include <array>

namespace velmora::server {

namespace {

// The boards are read far more often than written: `bests` keeps one row per player per board
// partition (difficulty, period, pilot), indexed in rank order, and `score_counts` how many
// players hold each score there, so a rank sums the counts above instead of counting rows.
constexpr std::array kMigrations{
    Migration{1, R"sql(
CREATE TABLE players (id {id}, public_key TEXT NOT NULL UNIQUE, name TEXT NOT NULL, created_at BIGINT NOT NULL);
CREATE TABLE nonces (public_key TEXT NOT NULL, nonce TEXT NOT NULL, seen_at BIGINT NOT NULL,
                     PRIMARY KEY (public_key, nonce));
CREATE INDEX nonces_by_time ON nonces (seen_at);
CREATE TABLE tickets (ticket TEXT PRIMARY KEY, player_id BIGINT NOT NULL, board TEXT NOT NULL,
                      issued_at_ms BIGINT NOT NULL, used INTEGER NOT NULL DEFAULT 0);
CREATE TABLE runs (id {id}, player_id BIGINT NOT NULL, board TEXT NOT NULL, score BIGINT NOT NULL,
                   state TEXT NOT NULL, reason TEXT NOT NULL DEFAULT '', offline INTEGER NOT NULL,
                   pilot INTEGER NOT NULL DEFAULT 0, ticket_issued_at_ms BIGINT, submitted_at_ms BIGINT NOT NULL,
                   accepted_at BIGINT, powerups BIGINT NOT NULL DEFAULT 0, recorded_seconds DOUBLE PRECISION,
                   recording {blob} NOT NULL);
CREATE INDEX runs_by_player ON runs (player_id, state);
CREATE TABLE jobs (run_id BIGINT PRIMARY KEY, taken_at_ms BIGINT);
CREATE TABLE bests (part TEXT NOT NULL, player_id BIGINT NOT NULL, score BIGINT NOT NULL, at BIGINT NOT NULL,
                    run_id BIGINT NOT NULL, offline INTEGER NOT NULL, PRIMARY KEY (part, player_id));
CREATE INDEX bests_by_rank ON bests (part, score DESC, at, run_id);
CREATE TABLE score_counts (part TEXT NOT NULL, score BIGINT NOT NULL, n BIGINT NOT NULL, PRIMARY KEY (part, score));
CREATE TABLE achievements (player_id BIGINT NOT NULL, achievement TEXT NOT NULL, unlocked_at BIGINT NOT NULL,
                           PRIMARY KEY (player_id, achievement));
)sql"},
};

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that contains `from` is not
  // expanded again. `from` must not be empty: it would match at every position and the loop would
  // never end.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

// The span points into a constant with static storage, so it stays valid for the whole run.
std::span<const Migration> Migrations() { return kMigrations; }

std::string MigrationSql(const Migration& migration, SqlDialect dialect) {
  std::string sql = migration.sql;
  const bool sqlite = dialect == SqlDialect::Sqlite;
  // Both forms let the database number the rows itself: "id {id}" becomes "id INTEGER PRIMARY
  // KEY", SQLite's alias for its rowid, or "id BIGSERIAL PRIMARY KEY", fed by a PostgreSQL
  // sequence.
  ReplaceAll(sql, "{id}", sqlite ? "INTEGER PRIMARY KEY" : "BIGSERIAL PRIMARY KEY");
  ReplaceAll(sql, "{blob}", sqlite ? "BLOB" : "BYTEA");
  return sql;
}

}  // namespace velmora::server
