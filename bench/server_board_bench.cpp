// Board reads at one million scores: the top 100, and a player's rank with the entries around
// it, as GET /v1/boards answers them (the storage's part; HTTP adds a fraction of a millisecond).
// Goal: p99 under 20 ms on SQLite and on PostgreSQL. The p99 is a counter of its own
// (milliseconds); the PostgreSQL cases run where tests/server's throwaway cluster can start.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>

#include "server/board_period.h"
#include "server/postgres_cluster.h"
#include "server/postgres_connection.h"
#include "server/sqlite_connection.h"
#include "server/storage_factory.h"
#include "support/test_engine.h"

using namespace velmora::server;

namespace {

constexpr int64_t kScores = 1'000'000;

// One million players, each with a best on Normal's all-time board, scores spread over 0..3000
// points the way a game's are (many low, few high), filled by the database itself.
void Fill(SqlConnection& c) {
  const std::string part = BoardPartition("normal", Period::All, 0, false);
  const std::string series = c.dialect() == SqlDialect::Sqlite
                                 ? "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $1) "
                                 : "WITH n(i) AS (SELECT generate_series(1, $1::bigint)) ";
  c.begin();
  c.query(series + "INSERT INTO players (id, public_key, name, created_at) SELECT i, 'k' || i, 'Player ' || i, 0 FROM n",
          {kScores});
  // A score from a hash of i: the square of a uniform number, so low scores are common.
  c.query(series +
              "INSERT INTO bests (part, player_id, score, at, run_id, offline) "
              "SELECT $2, i, ((i * 2654435761) % 100000) * ((i * 2654435761) % 100000) / 333333, i, i, 0 FROM n",
          {kScores, part});
  c.query("INSERT INTO score_counts (part, score, n) SELECT part, score, COUNT(*) FROM bests GROUP BY part, score");
  c.commit();
  c.script("ANALYZE");
}

struct Board {
  std::unique_ptr<velmora::test::TempDir> dir;
  std::unique_ptr<Storage> storage;
};

Board& SqliteBoard() {
  static Board board = [] {
    Board b;
    b.dir = std::make_unique<velmora::test::TempDir>();
    b.storage = OpenStorage("", b.dir->path(), 1);
    SqliteConnection c(b.dir->path() / "velmora.db");
    Fill(c);
    return b;
  }();
  return board;
}

Board* PostgresBoard() {
  static std::unique_ptr<Board> board = []() -> std::unique_ptr<Board> {
    std::string whyNot;
    velmora::test::PostgresCluster* cluster = velmora::test::PostgresCluster::shared(whyNot);
    if (!cluster) return nullptr;
    auto b = std::make_unique<Board>();
    const std::string url = cluster->freshDatabase();
    b->storage = OpenStorage(url, "/tmp", 2);
    PostgresConnection c(url);
    Fill(c);
    return b;
  }();
  return board.get();
}

void Read(benchmark::State& state, Storage* storage, bool withPlayer) {
  if (!storage) {
    state.SkipWithError("no PostgreSQL cluster here");
    return;
  }
  std::mt19937_64 random(7);
  std::vector<double> ms;
  for (auto _ : state) {
    BoardQuery q;
    q.board = "normal";
    q.limit = 100;
    if (withPlayer) q.playerId = static_cast<int64_t>(random() % kScores) + 1;
    const auto start = std::chrono::steady_clock::now();
    BoardView view = storage->board(q);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    benchmark::DoNotOptimize(view);
  }
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) {
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  }
}

void BM_ServerBoardTop100_Sqlite(benchmark::State& state) { Read(state, SqliteBoard().storage.get(), false); }
void BM_ServerBoardTop100RankAround_Sqlite(benchmark::State& state) { Read(state, SqliteBoard().storage.get(), true); }
void BM_ServerBoardTop100_Postgres(benchmark::State& state) {
  Board* b = PostgresBoard();
  Read(state, b ? b->storage.get() : nullptr, false);
}
void BM_ServerBoardTop100RankAround_Postgres(benchmark::State& state) {
  Board* b = PostgresBoard();
  Read(state, b ? b->storage.get() : nullptr, true);
}

BENCHMARK(BM_ServerBoardTop100_Sqlite)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_ServerBoardTop100RankAround_Sqlite)->Unit(benchmark::kMillisecond)->Iterations(1000);
BENCHMARK(BM_ServerBoardTop100_Postgres)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_ServerBoardTop100RankAround_Postgres)->Unit(benchmark::kMillisecond)->Iterations(1000);

}  // namespace
