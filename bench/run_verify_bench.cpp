// What the server pays to check one run: --verify-run of a run recording the pilot flew (read,
// decode, lay out the start files, replay headless, compare), per simulated second of the run.
//
// Goal: simPerWall (simulated seconds replayed per wall second, one core) of at least 2,000,
// so a run of N seconds verifies in about N / 2000 s.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "autoplay/autoplay_session.h"
#include "autoplay/run_recorder.h"
#include "autoplay/run_verify.h"
#include "platform/services/paths.h"

namespace {

namespace fs = std::filesystem;

fs::path Scratch(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("velmora-bench-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void BM_VerifyRun(benchmark::State& state) {
  // One run of about the given flight, recorded on a fresh data folder.
  const fs::path played = Scratch("played"), work = Scratch("work");
  platform::Paths::setDataRoot(played);
  velmora::AutoplayOptions o;
  o.runs = 1;
  o.seed = 7;
  o.difficulty = velmora::GameMode::Easy;
  o.maxFlightSeconds = static_cast<double>(state.range(0));
  std::vector<uint8_t> bytes;
  o.onRunRecorded = [&](const velmora::RunRecorder::FinishedRun& run) { bytes = run.bytes; };
  velmora::RunAutoplay(o);
  if (bytes.empty()) {
    state.SkipWithError("no run was recorded");
    return;
  }
  const fs::path file = played / "run.vmrun";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

  double simulated = 0, wall = 0;
  for (auto _ : state) {
    fs::remove_all(work);
    fs::create_directories(work);
    velmora::RunVerifyOptions v;
    v.file = file;
    v.workDir = work;
    const auto t0 = std::chrono::steady_clock::now();
    const velmora::RunVerifyResult r = velmora::VerifyRun(v);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (r.code != velmora::kVerified) state.SkipWithError(r.reason.c_str());
    simulated += r.simulatedSeconds;
  }
  state.counters["runSeconds"] = simulated / static_cast<double>(state.iterations());
  state.counters["simPerWall"] = wall > 0 ? simulated / wall : 0;
  state.counters["recordingBytes"] = static_cast<double>(bytes.size());
  fs::remove_all(played);
  fs::remove_all(work);
}
BENCHMARK(BM_VerifyRun)->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace
