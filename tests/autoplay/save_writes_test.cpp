// The pilot's sessions as a player's would be written to disk: each run, with what the pilot
// does between runs, writes the save at most three times.

#include <gtest/gtest.h>

#include <string>

#include "autoplay/run_log.h"
#include "autoplay_fixture.h"
#include "data/game_config.h"
#include "flow/game_manager.h"
#include "platform/services/atomic_file.h"

namespace velmora::test {
namespace {

TEST(AutoplaySaveWrites, EveryRunOfASessionWritesTheSaveAtMostThreeTimes) {
  TempDir dir;
  AutoplayOptions o = SessionOptions(6, 7);
  size_t lastCount = 0;
  int ended = 0;
  bool inRun = false;
  // From the frame a run begins: the errands between runs (a skin bought, a challenge paid)
  // write the record too, but they are no part of a run.
  o.onFrame = [&](platform::Engine&) {
    const GameManager* gm = GameManager::Instance();
    const bool now = gm && gm->currentGameState == GameState::Game;
    if (now && !inRun)
      if (const GameConfig* config = GameConfig::Instance()) lastCount = platform::AtomicWriteCount(config->SaveFilePath());
    inRun = now;
  };
  o.onRunEnded = [&](platform::Engine&, const RunRecord&) {
    ++ended;
    const GameConfig* config = GameConfig::Instance();
    ASSERT_TRUE(config);
    const size_t count = platform::AtomicWriteCount(config->SaveFilePath());
    EXPECT_LE(count - lastCount, 3u) << "run " << ended;
    lastCount = count;
  };
  AutoplayResult r = Session(dir.path(), o);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(ended, 6);
}

}  // namespace
}  // namespace velmora::test
