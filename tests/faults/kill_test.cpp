// A process killed with SIGKILL at any moment of a save: the save file always loads, as the
// record before the save or the one being saved, never a mix; the next start clears what the
// killed save left.

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "data/game_config.h"
#include "data/save_file.h"
#include "faults_fixture.h"
#include "platform/services/paths.h"
#include "platform/services/preferences.h"
#include "support/test_engine.h"
#include "support/test_files.h"

namespace velmora::test {
namespace {

// Record number n: every field that a torn write could mix up depends on n.
PlayerData Generation(int n) {
  PlayerData p;
  p.currency = n;
  p.keys = n % 97;
  p.highScore = static_cast<float>(n) * 0.5f;
  p.playerName = "pilot-" + std::to_string(n) + std::string(static_cast<size_t>(n % 200), 'x');
  return p;
}

TEST(SaveKilled, EveryKillLeavesTheOldOrTheNewRecordAndTheNextStartClearsTheRest) {
  TempDir dir;
  platform::Paths::setDataRoot(dir.path());
  platform::Preferences::reload();
  GameConfig config;  // detached: saving needs no scene
  ASSERT_TRUE(config.SaveGameData(Generation(1)));
  const std::filesystem::path file = config.SaveFilePath();

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  const int kills = Rounds(20, 300);
  int last = 1;
  int midway = 0;  // kills that left a temporary behind: the save was under way
  size_t files = 1;
  for (int k = 0; k < kills; ++k) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int n = last + 1;; ++n) config.SaveGameData(Generation(n));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 12000)(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << DescribeStatus(status);

    SaveFileRead read = ReadSaveFile(file);
    ASSERT_EQ(read.state, SaveFileState::Loaded) << "kill " << k << ": " << read.error;
    const int n = read.save->record.currency;
    ASSERT_GE(n, last) << "kill " << k << ": an older record came back";
    ASSERT_EQ(read.save->record, Generation(n)) << "kill " << k << ": a record made of two saves";
    last = n;
    const size_t now = namesIn(file.parent_path()).size();
    midway += now > files;
    files = now;
  }
  std::printf("%d kills survived, %d of them during a save (last record %d)\n", kills, midway, last);

  // The next start removes the temporaries and keeps the record.
  TestEngine t([](platform::Engine& e) { e.createObject("Config")->addComponent<GameConfig>(); });
  t.step();
  EXPECT_EQ(namesIn(file.parent_path()), std::vector<std::string>{"velmora.dat"});
  GameConfig reader;
  auto loaded = reader.LoadGameData();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(*loaded, Generation(last));
}

}  // namespace
}  // namespace velmora::test
