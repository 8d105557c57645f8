/*
 * Keeps players, nonces, tickets, runs, jobs, boards and achievements in SQL, over a pool of
 * connections shared by threads. Methods run their statements through transaction, which borrows
 * an idle connection and commits or rolls back as one unit. addRun stores a pending run with a
 * job, claimJob hands it to a worker, requeueJobs frees jobs held too long, and finishRun stores
 * the verdict and enters accepted runs on the boards. The bests and score_counts tables change
 * together, and board needs both to work out ranks.
 */
#include "server/sql_storage.h"

#include <algorithm>

// GCC 12 reports false "may be used uninitialized" hits in the std::variant of a parameter
// list built from braces (its bug 105593 family); the sanitizer build checks the real thing.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace velmora::server {

namespace {

// ReadRun reads these by position, so a change here must be made there too; claimJob appends
// recording, which is then column 11.
constexpr const char* kRunColumns =
    "id, player_id, board, score, state, reason, offline, pilot, ticket_issued_at_ms, submitted_at_ms, accepted_at";

RunRow ReadRun(const SqlRow& r) {
  RunRow run;
  run.id = r.integer(0);
  run.playerId = r.integer(1);
  run.board = r.text(2);
  run.scoreTenths = r.integer(3);
  run.state = r.text(4);
  run.reason = r.text(5);
  run.offline = r.integer(6) != 0;
  run.pilot = r.integer(7) != 0;
  // A NULL leaves the optional empty; integer() alone would turn it into 0, which looks like a
  // real time.
  if (!r.isNull(8)) run.ticketIssuedAtMs = r.integer(8);
  run.submittedAtMs = r.integer(9);
  if (!r.isNull(10)) run.acceptedAt = r.integer(10);
  return run;
}

// Board rows: player_id, name, score, run_id, offline, at.
constexpr const char* kEntryColumns = "b.player_id, p.name, b.score, b.run_id, b.offline, b.at";
constexpr const char* kEntryFrom = " FROM bests b JOIN players p ON p.id = b.player_id WHERE b.part = $1";

BoardEntry ReadEntry(const SqlRow& r) {
  BoardEntry e;
  e.playerId = r.integer(0);
  e.name = r.text(1);
  e.scoreTenths = r.integer(2);
  e.runId = r.integer(3);
  e.offline = r.integer(4) != 0;
  e.at = r.integer(5);
  return e;
}

// The condition and order become part of the statement, so pass fixed text there and values in
// params. The limit is bound last and takes the next number: with {part, score} it is $3. Ranks
// are not set here.
std::vector<BoardEntry> Entries(SqlConnection& c, const std::string& where, const std::string& order, int limit,
                                std::vector<SqlValue> params) {
  params.push_back(int64_t{limit});
  const std::string limitParam = "$" + std::to_string(params.size());
  std::vector<BoardEntry> out;
  for (const SqlRow& r : c.query(std::string("SELECT ") + kEntryColumns + kEntryFrom + where + " ORDER BY " + order +
                                     " LIMIT " + limitParam,
                                 params))
    out.push_back(ReadEntry(r));
  return out;
}

}  // namespace

// Migrating on one connection before the idle list is filled means that no work runs on an old
// schema.
SqlStorage::SqlStorage(std::vector<std::unique_ptr<SqlConnection>> connections)
    : connections_(std::move(connections)) {
  if (connections_.empty()) throw SqlError("no database connection");
  Migrate(*connections_.front());
  for (auto& c : connections_) idle_.push_back(c.get());
}

// Waits for a free connection and runs the work between begin and commit. The work must use the
// connection it is given and not call another method that opens a transaction: with a pool of one,
// that call would wait forever for the connection its own caller holds.
template <typename T>
T SqlStorage::transaction(const std::function<T(SqlConnection&)>& work) {
  SqlConnection* c = nullptr;
  {
    std::unique_lock lock(mutex_);
    returned_.wait(lock, [&] { return !idle_.empty(); });
    c = idle_.back();
    idle_.pop_back();
  }
  // The destructor gives the connection back on each way out, a failing begin included, and runs
  // after commit or rollback.
  struct GiveBack {
    SqlStorage& self;
    SqlConnection* c;
    ~GiveBack() {
      std::lock_guard lock(self.mutex_);
      self.idle_.push_back(c);
      self.returned_.notify_one();
    }
  } giveBack{*this, c};
  c->begin();
  try {
    if constexpr (std::is_void_v<T>) {
      work(*c);
      c->commit();
    } else {
      T result = work(*c);
      c->commit();
      return result;
    }
  } catch (...) {
    c->rollback();
    throw;
  }
}

std::optional<int64_t> SqlStorage::createPlayer(const std::string& key, const std::string& name, int64_t nowS) {
  return transaction<std::optional<int64_t>>([&](SqlConnection& c) -> std::optional<int64_t> {
    const auto rows = c.query(
        "INSERT INTO players (public_key, name, created_at) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING RETURNING id",
        {key, name, nowS});
    if (rows.empty()) return std::nullopt;
    return rows.front().integer(0);
  });
}

std::optional<PlayerRow> SqlStorage::playerByKey(const std::string& key) {
  return transaction<std::optional<PlayerRow>>([&](SqlConnection& c) -> std::optional<PlayerRow> {
    const auto rows = c.query("SELECT id, public_key, name FROM players WHERE public_key = $1", {key});
    if (rows.empty()) return std::nullopt;
    return PlayerRow{rows[0].integer(0), rows[0].text(1), rows[0].text(2)};
  });
}

std::optional<PlayerRow> SqlStorage::playerById(int64_t id) {
  return transaction<std::optional<PlayerRow>>([&](SqlConnection& c) -> std::optional<PlayerRow> {
    const auto rows = c.query("SELECT id, public_key, name FROM players WHERE id = $1", {id});
    if (rows.empty()) return std::nullopt;
    return PlayerRow{rows[0].integer(0), rows[0].text(1), rows[0].text(2)};
  });
}

void SqlStorage::renamePlayer(int64_t id, const std::string& name) {
  transaction<void>([&](SqlConnection& c) { c.query("UPDATE players SET name = $1 WHERE id = $2", {name, id}); });
}

// Returns true when the nonce is new for the key and false while it is remembered. Old rows go
// first: at nowS 1000 with keepSeconds 600, those seen before 400 are deleted. A deleted nonce
// counts as new again, so keepSeconds must cover the time in which a signed request is accepted.
bool SqlStorage::rememberNonce(const std::string& key, const std::string& nonce, int64_t nowS, int64_t keepSeconds) {
  return transaction<bool>([&](SqlConnection& c) {
    c.query("DELETE FROM nonces WHERE seen_at < $1", {nowS - keepSeconds});
    return !c.query("INSERT INTO nonces (public_key, nonce, seen_at) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING "
                    "RETURNING seen_at",
                    {key, nonce, nowS})
                .empty();
  });
}

void SqlStorage::addTicket(const TicketRow& t) {
  transaction<void>([&](SqlConnection& c) {
    c.query("INSERT INTO tickets (ticket, player_id, board, issued_at_ms) VALUES ($1, $2, $3, $4)",
            {t.ticket, t.playerId, t.board, t.issuedAtMs});
  });
}

// Test and mark are one UPDATE, so of two requests with the same ticket only one gets the row. A
// ticket that is unknown, used or another player's gives nullopt, and an attempt by the wrong
// player does not use it up.
std::optional<TicketRow> SqlStorage::takeTicket(const std::string& ticket, int64_t playerId) {
  return transaction<std::optional<TicketRow>>([&](SqlConnection& c) -> std::optional<TicketRow> {
    const auto rows = c.query(
        "UPDATE tickets SET used = 1 WHERE ticket = $1 AND player_id = $2 AND used = 0 RETURNING board, issued_at_ms",
        {ticket, playerId});
    if (rows.empty()) return std::nullopt;
    return TicketRow{ticket, playerId, rows[0].text(0), rows[0].integer(1)};
  });
}

// Run and job are inserted in one transaction, so a pending run is not left without a job. A run
// with no ticket time is stored with offline = 1 and a NULL ticket time.
int64_t SqlStorage::addRun(const NewRun& run) {
  return transaction<int64_t>([&](SqlConnection& c) {
    const SqlValue ticket = run.ticketIssuedAtMs ? SqlValue{*run.ticketIssuedAtMs} : SqlValue{nullptr};
    const int64_t id =
        c.query("INSERT INTO runs (player_id, board, score, state, offline, ticket_issued_at_ms, submitted_at_ms, "
                "recording) VALUES ($1, $2, $3, 'pending', $4, $5, $6, $7) RETURNING id",
                {run.playerId, run.board, run.scoreTenths, int64_t{run.ticketIssuedAtMs ? 0 : 1}, ticket,
                 run.submittedAtMs, run.recording})
            .at(0)
            .integer(0);
    c.query("INSERT INTO jobs (run_id) VALUES ($1)", {id});
    return id;
  });
}

// Takes the free job with the lowest run id and stamps it with the time. The job row stays until
// finishRun deletes it, so a worker that dies leaves a stamp that requeueJobs can clear.
std::optional<Job> SqlStorage::claimJob(int64_t nowMs) {
  return transaction<std::optional<Job>>([&](SqlConnection& c) -> std::optional<Job> {
    // Workers of other servers skip the rows another holds instead of waiting on them.
    const std::string pick = c.dialect() == SqlDialect::Postgres
                                 ? "SELECT run_id FROM jobs WHERE taken_at_ms IS NULL ORDER BY run_id LIMIT 1 "
                                   "FOR UPDATE SKIP LOCKED"
                                 : "SELECT run_id FROM jobs WHERE taken_at_ms IS NULL ORDER BY run_id LIMIT 1";
    const auto picked = c.query(pick);
    if (picked.empty()) return std::nullopt;
    const int64_t runId = picked[0].integer(0);
    c.query("UPDATE jobs SET taken_at_ms = $1 WHERE run_id = $2", {nowMs, runId});
    const auto rows =
        c.query(std::string("SELECT ") + kRunColumns + ", recording FROM runs WHERE id = $1", {runId});
    if (rows.empty()) return std::nullopt;
    return Job{ReadRun(rows[0]), rows[0].bytes(11)};
  });
}

// Waiting jobs have NULL as their stamp, which the comparison does not match, so they are not
// counted. If the first worker finishes after all, finishRun lets only the first verdict count.
int SqlStorage::requeueJobs(int64_t heldBeforeMs) {
  return transaction<int>([&](SqlConnection& c) {
    return static_cast<int>(
        c.query("UPDATE jobs SET taken_at_ms = NULL WHERE taken_at_ms < $1 RETURNING run_id", {heldBeforeMs}).size());
  });
}

// Keeps one bests row per player and part and, in score_counts, how many players hold each score.
// Both must change together or the ranks from board go wrong. It reads before it writes, so it
// relies on the caller's transaction and, on PostgreSQL, on the caller's lock on the player's row.
void SqlStorage::enterBoard(SqlConnection& c, const std::string& part, int64_t playerId, int64_t score, int64_t at,
                            int64_t runId, bool offline) {
  const auto held = c.query("SELECT score FROM bests WHERE part = $1 AND player_id = $2", {part, playerId});
  const auto count = [&](int64_t s, int64_t delta) {
    c.query("INSERT INTO score_counts (part, score, n) VALUES ($1, $2, $3) "
            "ON CONFLICT (part, score) DO UPDATE SET n = score_counts.n + $3",
            {part, s, delta});
    if (delta < 0) c.query("DELETE FROM score_counts WHERE part = $1 AND score = $2 AND n <= 0", {part, s});
  };
  if (held.empty()) {
    c.query("INSERT INTO bests (part, player_id, score, at, run_id, offline) VALUES ($1, $2, $3, $4, $5, $6)",
            {part, playerId, score, at, runId, int64_t{offline}});
    count(score, 1);
    return;
  }
  const int64_t old = held[0].integer(0);
  if (score <= old) return;  // an equal score keeps the earlier run
  c.query("UPDATE bests SET score = $1, at = $2, run_id = $3, offline = $4 WHERE part = $5 AND player_id = $6",
          {score, at, runId, int64_t{offline}, part, playerId});
  // Going from 500 to 620 takes one holder from 500 and adds one to 620.
  count(old, -1);
  count(score, 1);
}

void SqlStorage::finishRun(int64_t runId, const Verdict& v, int64_t acceptedAtS) {
  transaction<void>([&](SqlConnection& c) {
    // Two workers settling runs of one player must not both enter a first best: the player's
    // row is the lock (SQLite's write transaction is one already).
    if (c.dialect() == SqlDialect::Postgres)
      c.query("SELECT p.id FROM players p JOIN runs r ON r.player_id = p.id WHERE r.id = $1 FOR UPDATE OF p", {runId});
    c.query("DELETE FROM jobs WHERE run_id = $1", {runId});
    // Only a pending run is updated; a second verdict for the same run gets no row back and stops
    // at the return below, so the boards are not entered twice.
    const auto rows = c.query(
        "UPDATE runs SET state = $1, reason = $2, pilot = $3, powerups = $4, recorded_seconds = $5, accepted_at = $6 "
        "WHERE id = $7 AND state = 'pending' RETURNING player_id, board, score, offline",
        {std::string(v.accepted ? "accepted" : "rejected"), v.reason, int64_t{v.pilot}, v.powerupsPicked,
         v.recordedSeconds, v.accepted ? SqlValue{acceptedAtS} : SqlValue{nullptr}, runId});
    if (rows.empty() || !v.accepted) return;
    const int64_t player = rows[0].integer(0);
    const std::string board = rows[0].text(1);
    const int64_t score = rows[0].integer(2);
    const bool offline = rows[0].integer(3) != 0;
    // An online run enters three parts, an offline one just All. The part is chosen by the time of
    // acceptance, not of submission.
    for (Period period : {Period::All, Period::Week, Period::Day}) {
      if (offline && period != Period::All) continue;
      enterBoard(c, BoardPartition(board, period, acceptedAtS, v.pilot), player, score, acceptedAtS, runId, offline);
    }
  });
}

std::optional<RunRow> SqlStorage::run(int64_t id) {
  return transaction<std::optional<RunRow>>([&](SqlConnection& c) -> std::optional<RunRow> {
    const auto rows = c.query(std::string("SELECT ") + kRunColumns + " FROM runs WHERE id = $1", {id});
    if (rows.empty()) return std::nullopt;
    return ReadRun(rows[0]);
  });
}

std::optional<std::vector<uint8_t>> SqlStorage::acceptedRecording(int64_t runId) {
  return transaction<std::optional<std::vector<uint8_t>>>(
      [&](SqlConnection& c) -> std::optional<std::vector<uint8_t>> {
        const auto rows = c.query("SELECT recording FROM runs WHERE id = $1 AND state = 'accepted'", {runId});
        if (rows.empty()) return std::nullopt;
        return rows[0].bytes(0);
      });
}

// Returns the top of one board part and, when a player is asked for and has an entry there, that
// entry with its rank and up to five neighbours on each side.
BoardView SqlStorage::board(const BoardQuery& q) {
  return transaction<BoardView>([&](SqlConnection& c) {
    BoardView view;
    const std::string part = BoardPartition(q.board, q.period, q.nowSeconds, q.pilot);
    // Higher score first, then the earlier time, then the lower run id: the rank and the
    // neighbours below are worked out by this same order and must change with it.
    view.entries = Entries(c, "", "b.score DESC, b.at, b.run_id", q.limit, {part});
    for (size_t i = 0; i < view.entries.size(); ++i) view.entries[i].rank = static_cast<int64_t>(i) + 1;
    if (!q.playerId) return view;
    const auto mine = Entries(c, " AND b.player_id = $2", "b.score", 1, {part, *q.playerId});
    if (mine.empty()) return view;
    BoardEntry me = mine[0];
    const SqlValue s = me.scoreTenths, a = me.at, r = me.runId;
    // Rank: the players holding a higher score (summed per score), then the ties before.
    const int64_t higher =
        c.query("SELECT COALESCE(SUM(n), 0) FROM score_counts WHERE part = $1 AND score > $2", {part, s})
            .at(0)
            .integer(0);
    const int64_t tiesBefore =
        c.query("SELECT COUNT(*) FROM bests WHERE part = $1 AND score = $2 AND at < $3", {part, s, a}).at(0).integer(0) +
        c.query("SELECT COUNT(*) FROM bests WHERE part = $1 AND score = $2 AND at = $3 AND run_id < $4",
                {part, s, a, r})
            .at(0)
            .integer(0);
    // With 12 players on higher scores and 2 ties ahead, the rank is 15.
    me.rank = 1 + higher + tiesBefore;
    view.player = me;
    // Neighbours: the nearest first, from the ties outwards.
    std::vector<BoardEntry> above = Entries(c, " AND b.score = $2 AND b.at = $3 AND b.run_id < $4",
                                            "b.run_id DESC", 5, {part, s, a, r});
    // Each group lies further from the player than the one before, so appending keeps the nearest
    // first.
    for (auto& e : Entries(c, " AND b.score = $2 AND b.at < $3", "b.at DESC, b.run_id DESC", 5, {part, s, a}))
      above.push_back(e);
    for (auto& e : Entries(c, " AND b.score > $2", "b.score, b.at DESC, b.run_id DESC", 5, {part, s}))
      above.push_back(e);
    std::vector<BoardEntry> below = Entries(c, " AND b.score = $2 AND b.at = $3 AND b.run_id > $4", "b.run_id",
                                            5, {part, s, a, r});
    for (auto& e : Entries(c, " AND b.score = $2 AND b.at > $3", "b.at, b.run_id", 5, {part, s, a}))
      below.push_back(e);
    for (auto& e : Entries(c, " AND b.score < $2", "b.score DESC, b.at, b.run_id", 5, {part, s})) below.push_back(e);
    // Each query asks for five because the other groups may be empty, so up to 15 can come
    // together.
    above.resize(std::min<size_t>(above.size(), 5));
    below.resize(std::min<size_t>(below.size(), 5));
    // The first of above is the next better entry: around rank 15, above gets 14, 13 and so on,
    // below 16, 17 and so on.
    for (size_t i = 0; i < above.size(); ++i) above[i].rank = me.rank - 1 - static_cast<int64_t>(i);
    for (size_t i = 0; i < below.size(); ++i) below[i].rank = me.rank + 1 + static_cast<int64_t>(i);
    // above is nearest first, so it is reversed to give one list from best to worst with the
    // player in between.
    view.around.assign(above.rbegin(), above.rend());
    view.around.push_back(me);
    view.around.insert(view.around.end(), below.begin(), below.end());
    return view;
  });
}

// Gives one entry or none, from the all-time part without pilot runs; its rank is not worked out.
std::vector<BoardEntry> SqlStorage::playerBests(int64_t playerId, const std::string& board) {
  return transaction<std::vector<BoardEntry>>([&](SqlConnection& c) {
    return Entries(c, " AND b.player_id = $2", "b.score DESC", 1,
                   {BoardPartition(board, Period::All, 0, false), playerId});
  });
}

PlayerTotals SqlStorage::totals(int64_t playerId) {
  return transaction<PlayerTotals>([&](SqlConnection& c) {
    PlayerTotals t;
    // CASE yields NULL for other boards and MAX skips NULL, so -1 means no accepted run on normal.
    // With easy 900 and normal 450 the best is 450.
    const auto rows = c.query(
        "SELECT COUNT(*), COALESCE(SUM(powerups), 0), COALESCE(MAX(CASE WHEN board = 'normal' THEN score END), -1) "
        "FROM runs WHERE player_id = $1 AND state = 'accepted' AND pilot = 0",
        {playerId});
    t.acceptedRuns = rows.at(0).integer(0);
    t.powerupsPicked = rows.at(0).integer(1);
    t.bestNormalTenths = rows.at(0).integer(2);
    return t;
  });
}

// True only when the row is new, so a caller can tell a fresh unlock from a repeated one.
bool SqlStorage::unlock(int64_t playerId, const std::string& achievement, int64_t nowS) {
  return transaction<bool>([&](SqlConnection& c) {
    return !c.query("INSERT INTO achievements (player_id, achievement, unlocked_at) VALUES ($1, $2, $3) "
                    "ON CONFLICT DO NOTHING RETURNING player_id",
                    {playerId, achievement, nowS})
                .empty();
  });
}

// The query sets no order, so callers must not rely on one.
std::vector<std::string> SqlStorage::achievements(int64_t playerId) {
  return transaction<std::vector<std::string>>([&](SqlConnection& c) {
    std::vector<std::string> out;
    for (const SqlRow& r : c.query("SELECT achievement FROM achievements WHERE player_id = $1", {playerId}))
      out.push_back(r.text(0));
    return out;
  });
}

}  // namespace velmora::server
