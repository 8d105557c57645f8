// Autoplay runs across the three difficulties with the game's invariants checked throughout,
// and the process's memory read after a warm-up and at the end.
// Short by default; VELMORA_SOAK_RUNS=N sets the count, VELMORA_LONG=1 (scripts/test --long)
// plays 2,000.

#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "autoplay/pilot.h"
#include "autoplay/run_log.h"
#include "autoplay_fixture.h"
#include "data/game_config.h"
#include "data/save_file.h"
#include "flow/flow_fixture.h"
#include "world/player_controller.h"

namespace velmora::test {
namespace {

int SoakRuns() {
  if (const char* n = std::getenv("VELMORA_SOAK_RUNS")) return std::max(1, std::atoi(n));
  if (const char* l = std::getenv("VELMORA_LONG"); l && std::string(l) == "1") return 2000;
  return 6;
}

// Resident memory of this process (/proc/self/statm counts pages).
double ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1024;
}

// Bytes the allocator has handed out and not had back: unlike resident memory, it does not
// move with the allocator's page reuse.
double HeapKiB() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / 1024;
}

// Memory at one moment of the session, beside what the session keeps by design: the pilot's
// recording (a line per input event) and the list of runs for the report. Their capacity is
// what the allocator handed out; their size is what was written, the most of it resident.
struct MemoryReading {
  int run = 0;
  double residentKiB = 0, heapKiB = 0, recordsKiB = 0, recordsWrittenKiB = 0;

  static MemoryReading take(platform::Engine& engine, int run) {
    MemoryReading m;
    m.run = run;
    m.residentKiB = ResidentKiB();
    m.heapKiB = HeapKiB();
    size_t capacity = 0, size = 0;
    if (const Pilot* pilot = engine.system<Pilot>()) capacity += pilot->script().capacity(), size += pilot->script().size();
    if (const RunLog* log = engine.system<RunLog>())
      capacity += log->runs().capacity() * sizeof(RunRecord), size += log->runs().size() * sizeof(RunRecord);
    m.recordsKiB = static_cast<double>(capacity) / 1024;
    m.recordsWrittenKiB = static_cast<double>(size) / 1024;
    return m;
  }
};

// Counts the log lines holding a fragment and keeps none: a soak's log grows with every run.
struct LogCount {
  std::string fragment;
  int count = 0;
  int id;
  explicit LogCount(std::string f)
      : fragment(std::move(f)),
        id(platform::Log::addSink([this](platform::LogLevel, std::string_view t) { count += t.find(fragment) != std::string_view::npos; })) {}
  ~LogCount() { platform::Log::removeSink(id); }
  LogCount(const LogCount&) = delete;
  LogCount& operator=(const LogCount&) = delete;
};

TEST(Soak, EveryInvariantHoldsAfterEveryRun) {
  TempDir dir;
  LogCount dryPools("pool ran dry");
  const int runs = SoakRuns();
  // Pools, caches, the allocator's arenas and the containers' capacities settle in the first
  // runs; from then on memory should stay flat.
  const int warmUp = std::clamp(runs / 10, 1, 200);
  MemoryReading warm, end;
  // VELMORA_SOAK_MEMORY_EVERY=N prints a reading every N runs, to see where memory goes.
  const char* every = std::getenv("VELMORA_SOAK_MEMORY_EVERY");
  const int traceEvery = every ? std::atoi(every) : 0;
  AutoplayOptions o = SessionOptions(runs, 2026);
  o.maxFlightSeconds = 30;  // long enough for the speed ramp and the pickups' unlocks
  int frameFaults = 0, runFaults = 0, ended = 0;
  float best[3] = {0, 0, 0};
  std::string firstFault;
  auto fault = [&](int& counter, const std::string& what) {
    if (counter++ == 0 && firstFault.empty()) firstFault = what;
  };
  o.onFrame = [&](platform::Engine&) {
    GameManager* gm = GameManager::Instance();
    LevelController* level = LevelController::Instance();
    PlayerController* player = PlayerController::Instance();
    if (!gm || !level) return;
    if (level->holderBlocks.size() > static_cast<size_t>(level->holderCapacity + 1))
      fault(frameFaults, "live blocks " + std::to_string(level->holderBlocks.size()));
    const bool flying = gm->currentGameState == GameState::Game && gm->isGameStarted && player && !player->isDead;
    if (flying && gm->playerLives < 1) fault(frameFaults, "no life left in flight");
    if (gm->playerData.currency < 0 || gm->playerData.keys < 0) fault(frameFaults, "negative coins or keys");
  };
  o.onRunEnded = [&](platform::Engine& engine, const RunRecord& run) {
    ++ended;
    if (ended == warmUp) warm = MemoryReading::take(engine, ended);
    if (ended == runs) end = MemoryReading::take(engine, ended);
    if (traceEvery > 0 && ended % traceEvery == 0) {
      const MemoryReading m = MemoryReading::take(engine, ended);
      std::printf("soak memory: run %d resident %.0f KiB heap %.0f KiB session records %.0f KiB\n", m.run, m.residentKiB,
                  m.heapKiB, m.recordsKiB);
    }
    GameConfig* config = GameConfig::Instance();
    ASSERT_TRUE(config);
    SaveFileRead read = ReadSaveFile(config->SaveFilePath());
    if (!read.save) return fault(runFaults, "run " + std::to_string(ended) + ": save does not load: " + read.error);
    const PlayerData& p = read.save->record;
    const float now[3] = {p.highScoreEasy, p.highScore, p.highScoreHard};
    for (int m = 0; m < 3; ++m) {
      if (now[m] < best[m]) fault(runFaults, "run " + std::to_string(ended) + ": a high score fell");
      best[m] = now[m];
    }
    if (now[run.difficulty] + 1e-3f < run.score) fault(runFaults, "run " + std::to_string(ended) + ": best below the run");
    if (p.currency < 0) fault(runFaults, "negative coins saved");
  };
  AutoplayResult r = Session(dir.path(), o);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(ended, runs);
  EXPECT_EQ(frameFaults, 0) << firstFault;
  EXPECT_EQ(runFaults, 0) << firstFault;
  EXPECT_EQ(dryPools.count, 0);
  for (float b : best) EXPECT_GT(b, 0.0f) << "every difficulty was flown";

  ASSERT_EQ(end.run, runs);
  const double heapGrowth = end.heapKiB - warm.heapKiB - (end.recordsKiB - warm.recordsKiB);
  const double residentGrowth = end.residentKiB - warm.residentKiB - (end.recordsWrittenKiB - warm.recordsWrittenKiB);
  const double perRun = 1024.0 / std::max(1, end.run - warm.run);
  std::printf("soak memory: after run %d resident %.0f KiB, heap %.0f KiB; after run %d resident %.0f KiB, heap %.0f KiB;"
              " the session's records grew %.0f KiB; beyond them the heap grew %.0f KiB (%.0f B a run), resident"
              " memory %.0f KiB (%.0f B a run)\n",
              warm.run, warm.residentKiB, warm.heapKiB, end.run, end.residentKiB, end.heapKiB,
              end.recordsKiB - warm.recordsKiB, heapGrowth, heapGrowth * perRun, residentGrowth, residentGrowth * perRun);
  if (runs >= 1000) {
    // From the warm-up to the end are at least 900 runs, 1,800 in the long form: a leak of 256
    // bytes a run is 450 KiB there and fails. What may grow without a leak stays below 384 KiB:
    // the object registry's slot table doubling once more at a new peak of live objects (about
    // 160 KiB) and the allocator's bookkeeping. Resident memory also sees what the allocator
    // does not (thread stacks, the libraries' own mappings) but moves in whole pages and with
    // the allocator's reuse of them, hence its wider bound.
    EXPECT_LT(heapGrowth, 384) << "KiB of heap growth beyond the session's records";
    EXPECT_LT(residentGrowth, 1024) << "KiB of resident growth beyond the session's records";
  }
}

}  // namespace
}  // namespace velmora::test
