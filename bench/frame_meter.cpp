#include "frame_meter.h"

#include <algorithm>
#include <chrono>

#include "alloc_counter.h"

namespace velmora::bench {

void measuredStep(platform::Engine& engine) { engine.step(1.0 / 60.0); }

FrameMeter::FrameMeter(const benchmark::State& state) {
  micros_.reserve(static_cast<size_t>(state.max_iterations));
}

size_t FrameMeter::step(platform::Engine& engine) {
  const size_t a0 = allocations();
  const auto t0 = std::chrono::steady_clock::now();
  measuredStep(engine);
  const auto t1 = std::chrono::steady_clock::now();
  const size_t used = allocations() - a0;
  allocations_ += used;
  micros_.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  return used;
}

void FrameMeter::report(benchmark::State& state) const {
  std::vector<double> sorted = micros_;
  std::sort(sorted.begin(), sorted.end());
  state.counters["median_us"] = sorted.empty() ? 0 : sorted[sorted.size() / 2];
  state.counters["allocs/frame"] =
      static_cast<double>(allocations_) / static_cast<double>(std::max<size_t>(1, sorted.size()));
}

}  // namespace velmora::bench
