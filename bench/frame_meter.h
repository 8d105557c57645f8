#pragma once
// Measures single engine frames: wall time and allocations of each, then the median time and
// the allocations per frame as benchmark counters.
//
// The frame itself runs in measuredStep, which is never inlined, so a profiler can collect
// exactly the measured frames and nothing of the set-up:
//   valgrind --tool=callgrind --toggle-collect='velmora::bench::measuredStep*' velmora_bench
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "platform/core/engine.h"

namespace velmora::bench {

[[gnu::noinline]] void measuredStep(platform::Engine& engine);

class FrameMeter {
 public:
  explicit FrameMeter(const benchmark::State& state);
  // Runs one frame; returns the allocations it made.
  size_t step(platform::Engine& engine);
  // median_us and allocs/frame.
  void report(benchmark::State& state) const;

 private:
  std::vector<double> micros_;
  size_t allocations_ = 0;
};

}  // namespace velmora::bench
