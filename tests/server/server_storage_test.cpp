// The storage as several servers share it: one database, each job taken by one worker only.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "server/postgres_cluster.h"
#include "server/storage_factory.h"
#include "support/test_engine.h"

using namespace velmora::server;

namespace {

class SharedStorage : public ::testing::TestWithParam<std::string> {
 protected:
  // Without a PostgreSQL cluster the test is skipped with the reason, and its body does not run;
  // the SQLite variant needs only the temporary folder.
  void SetUp() override {
    if (GetParam() == "postgresql") {
      std::string whyNot;
      velmora::test::PostgresCluster* cluster = velmora::test::PostgresCluster::shared(whyNot);
      if (!cluster) GTEST_SKIP() << whyNot;
      database_ = cluster->freshDatabase();
    } else {
      database_ = (dir_.path() / "shared.db").string();
    }
  }
  velmora::test::TempDir dir_;
  std::string database_;
};

INSTANTIATE_TEST_SUITE_P(Databases, SharedStorage, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

TEST_P(SharedStorage, TwoServersTakeEveryQueuedRunExactlyOnce) {
  // Two storages over one database stand for two servers, so claims must be exclusive in the
  // database itself and not just within one object.
  auto first = OpenStorage(database_, dir_.path(), 3);
  auto second = OpenStorage(database_, dir_.path(), 3);  // migrations already applied: a no-op
  const int64_t player = *first->createPlayer(std::string(64, 'a'), "Ada", 0);
  constexpr int kRuns = 40;
  for (int i = 0; i < kRuns; ++i) {
    NewRun run;
    run.playerId = player;
    run.board = "normal";
    run.scoreTenths = i;
    run.recording = {1, 2, 3};
    (i % 2 ? first : second)->addRun(run);
  }
  // Each thread fills only its own vector, so they need no lock; the vectors are read after the
  // joins.
  std::vector<int64_t> taken[4];
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w) {
    Storage& storage = w % 2 ? *first : *second;
    // All runs are queued before the threads start, so an empty claim means the queue is drained
    // and the thread can end. The reference to taken[w] is bound at capture, because w changes
    // with the loop.
    workers.emplace_back([&storage, &out = taken[w]] {
      while (auto job = storage.claimJob(1)) out.push_back(job->run.id);
    });
  }
  for (auto& w : workers) w.join();
  // A multiset keeps duplicates: its size of 40 together with 40 distinct ids shows that no run
  // was lost or taken twice.
  std::multiset<int64_t> all;
  for (const auto& t : taken) all.insert(t.begin(), t.end());
  EXPECT_EQ(all.size(), static_cast<size_t>(kRuns));
  EXPECT_EQ(std::set<int64_t>(all.begin(), all.end()).size(), static_cast<size_t>(kRuns)) << "a run taken twice";
  EXPECT_FALSE(first->claimJob(2).has_value());
  // A worker that died leaves its jobs held; they come back after the grace time.
  EXPECT_EQ(second->requeueJobs(1), 0);
  // The jobs were claimed at time 1, and only claims earlier than the given time are released: 1
  // frees none, 2 frees all 40.
  EXPECT_EQ(second->requeueJobs(2), kRuns);
  EXPECT_TRUE(first->claimJob(3).has_value());
}

TEST_P(SharedStorage, BestsAndCountsFollowImprovementsOnly) {
  auto storage = OpenStorage(database_, dir_.path(), 2);
  const int64_t ada = *storage->createPlayer(std::string(64, 'a'), "Ada", 0);
  const int64_t bob = *storage->createPlayer(std::string(64, 'b'), "Bob", 0);
  EXPECT_FALSE(storage->createPlayer(std::string(64, 'a'), "Ada again", 0).has_value());
  // Takes one run through the whole path: added, claimed, accepted. Each run is finished before
  // the next is added, so claimJob has only this one to take.
  const auto accept = [&](int64_t player, int64_t score, int64_t at) {
    NewRun run;
    run.playerId = player;
    run.board = "easy";
    run.scoreTenths = score;
    run.recording = {9};
    const int64_t id = storage->addRun(run);
    storage->claimJob(0);
    Verdict v;
    v.accepted = true;
    storage->finishRun(id, v, at);
    return id;
  };
  accept(ada, 300, 100);
  accept(bob, 500, 101);
  accept(ada, 200, 102);  // worse
  const int64_t better = accept(ada, 600, 103);
  BoardQuery q;
  q.board = "easy";
  q.period = Period::All;
  q.playerId = bob;
  const BoardView view = storage->board(q);
  ASSERT_EQ(view.entries.size(), 2u);
  EXPECT_EQ(view.entries[0].playerId, ada);
  EXPECT_EQ(view.entries[0].runId, better);
  EXPECT_EQ(view.entries[0].scoreTenths, 600);
  ASSERT_TRUE(view.player.has_value());
  // Bob's 500 has one better player above it, Ada with 600, so his rank is 2 however many runs she
  // has.
  EXPECT_EQ(view.player->rank, 2) << "the counts of Ada's old scores are gone";
  const PlayerTotals totals = storage->totals(ada);
  // The worse run of 200 still counts as accepted, though it never changes her best.
  EXPECT_EQ(totals.acceptedRuns, 3);
  EXPECT_EQ(totals.bestNormalTenths, -1) << "easy runs only";
}

}  // namespace
