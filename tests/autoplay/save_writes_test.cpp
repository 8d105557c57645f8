// The pilot's sessions as a player's would be written to disk: each run, with what the pilot
// does between runs, writes the save at most three times.

#include <gtest/gtest.h>

#include <string>

#include "autoplay/run_log.h"
#include "autoplay_fixture.h"
#include "data/game_config.h"
#include "platform/services/atomic_file.h"

namespace velmora::test {
namespace {

TEST(AutoplaySaveWrites, EveryRunOfASessionWritesTheSaveAtMostThreeTimes) {
  TempDir dir;
  AutoplayOptions o = SessionOptions(6, 7);
  size_t lastCount = 0;
  int ended = 0;
  o.onRunEnded = [&](platform::Engine&, const RunRecord&) {
    ++ended;
    const GameConfig* config = GameConfig::Instance();
    ASSERT_TRUE(config);
    const size_t count = platform::AtomicWriteCount(config->SaveFilePath());
    // The first includes the start-up's first record.
    EXPECT_LE(count - lastCount, ended == 1 ? 4u : 3u) << "run " << ended;
    lastCount = count;
  };
  AutoplayResult r = Session(dir.path(), o);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(ended, 6);
}

}  // namespace
}  // namespace velmora::test
