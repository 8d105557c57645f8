// How much faster than real time the headless game plays: a short fixed-seed autoplay session
// through the real scenes (the pilot deciding every frame), beside a replay of the same
// session's recording (the same frames without the pilot), so the pilot's share can be read.
//
// Goal: simPerWall (simulated seconds per wall second) of at least 1,000.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "loopback.h"
#include "autoplay/autoplay_session.h"
#include "platform/core/log.h"
#include "platform/services/atomic_file.h"
#include "platform/services/paths.h"

namespace {

using namespace velmora;
namespace fs = std::filesystem;

constexpr const char* kGoal = "goal: simPerWall >= 1000";

AutoplayOptions ShortSession() {
  AutoplayOptions o;
  o.runs = 3;  // one of each difficulty
  o.seed = 2026;
  o.maxFlightSeconds = 20;
  o.versionURL = velmora::bench::UnreachableVersionURL();
  return o;
}

double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Session {
  AutoplayResult result;
  double cpuSeconds = 0;  // the whole call, set-up included
  size_t saveWrites = 0, prefsWrites = 0;
};

// One session on a fresh data directory; its log lines stay off the benchmark's output.
Session FreshSession(const fs::path& dir, const AutoplayOptions& o) {
  fs::remove_all(dir);
  platform::Paths::setDataRoot(dir);
  platform::Log::setStderr(false);
  Session s;
  const fs::path saveFile = dir / "data" / "Data" / "velmora.dat", prefsFile = dir / "config" / "prefs.json";
  const size_t saves0 = platform::AtomicWriteCount(saveFile), prefs0 = platform::AtomicWriteCount(prefsFile);
  const double cpu0 = ProcessCpuSeconds();
  s.result = RunAutoplay(o);
  s.cpuSeconds = ProcessCpuSeconds() - cpu0;
  s.saveWrites = platform::AtomicWriteCount(saveFile) - saves0;
  s.prefsWrites = platform::AtomicWriteCount(prefsFile) - prefs0;
  platform::Log::setStderr(true);
  return s;
}

// simPerWall is the goal's figure; simPerCpu beside it tells how much of the wall time the
// session spent waiting (the saves' fsyncs, a busy machine) rather than computing.
// saveWritesPerRun and prefsWritesPerRun count the files' replacements (goal: at most 3 saves
// a run).
struct Totals {
  double simulated = 0, wall = 0, cpu = 0, frames = 0, runs = 0, saveWrites = 0, prefsWrites = 0;
  void add(const Session& s) {
    const AutoplayResult& r = s.result;
    simulated += r.report["simulatedSeconds"].get<double>();
    wall += r.report["wallSeconds"].get<double>();
    cpu += s.cpuSeconds;
    frames += static_cast<double>(r.report["frames"].get<uint64_t>());
    runs += static_cast<double>(r.report["runs"].size());
    saveWrites += static_cast<double>(s.saveWrites);
    prefsWrites += static_cast<double>(s.prefsWrites);
  }
  void report(benchmark::State& state) const {
    const double n = static_cast<double>(state.iterations());
    state.counters["saveWritesPerRun"] = runs > 0 ? saveWrites / runs : 0;
    state.counters["prefsWritesPerRun"] = runs > 0 ? prefsWrites / runs : 0;
    state.counters["simPerWall"] = wall > 0 ? simulated / wall : 0;
    state.counters["simPerCpu"] = cpu > 0 ? simulated / cpu : 0;
    state.counters["simSeconds"] = simulated / n;
    state.counters["frames"] = frames / n;
    state.counters["us/frame"] = frames > 0 ? wall / frames * 1e6 : 0;
    state.SetLabel(kGoal);
  }
};

// The timed part of each iteration is the session's frame loop (its wallSeconds); the engine's
// construction and the report around it are not.
void BM_AutoplaySession(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / "velmora-autoplay-bench";
  const AutoplayOptions o = ShortSession();
  Totals totals;
  for (auto _ : state) {
    const Session s = FreshSession(dir, o);
    const AutoplayResult& r = s.result;
    if (!r.ok) return state.SkipWithError(r.error.c_str());
    totals.add(s);
    state.SetIterationTime(r.report["wallSeconds"].get<double>());
  }
  totals.report(state);
  fs::remove_all(dir);
}
BENCHMARK(BM_AutoplaySession)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The same session played back from its recording: every frame of the game, no pilot.
// pilotShare is the part of the session's processor time the pilot takes (against the one
// piloted session played for the recording; the same frames, so the same set-up).
void BM_AutoplaySession_ReplayWithoutPilot(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / "velmora-autoplay-replay-bench";
  const fs::path recording = fs::temp_directory_path() / "velmora-autoplay-replay-bench.txt";
  const Session pilotedSession = FreshSession(dir, ShortSession());
  const AutoplayResult& piloted = pilotedSession.result;
  if (!piloted.ok) return state.SkipWithError(piloted.error.c_str());
  std::ofstream(recording, std::ios::binary) << piloted.recording;
  AutoplayOptions o = ShortSession();
  o.replayFile = recording;
  Totals totals;
  for (auto _ : state) {
    const Session s = FreshSession(dir, o);
    const AutoplayResult& r = s.result;
    if (!r.ok) return state.SkipWithError(r.error.c_str());
    // A replay that strays from the session would measure some other game.
    if (r.report["runs"] != piloted.report["runs"]) return state.SkipWithError("the replay did not reproduce the session");
    totals.add(s);
    state.SetIterationTime(r.report["wallSeconds"].get<double>());
  }
  totals.report(state);
  const double replayCpu = totals.cpu / static_cast<double>(state.iterations());
  state.counters["pilotShare"] = pilotedSession.cpuSeconds > 0 ? 1 - replayCpu / pilotedSession.cpuSeconds : 0;
  fs::remove_all(dir);
  fs::remove(recording);
}
BENCHMARK(BM_AutoplaySession_ReplayWithoutPilot)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
