// Engine core figures: an idle frame of a populated scene, a frame of a scene whose components
// are mostly without per-frame callbacks, and resuming routines.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/engine.h"

namespace {

struct Idle : platform::Component {
  int ticks = 0;
  void Update() override { ++ticks; }
};

struct Host : platform::Component {};

platform::Routine Forever() {
  for (;;) co_await platform::NextFrame{};
}

void BM_EmptyFrame200Objects(benchmark::State& state) {
  platform::Engine engine;
  engine.scenes().addScene("bench", [](platform::Engine& e) {
    for (int i = 0; i < 200; ++i) e.createObject(std::string("object"))->addComponent<Idle>();
  });
  engine.scenes().loadScene(0);
  for (int i = 0; i < 5; ++i) engine.step(1.0 / 60.0);
  size_t before = velmora::bench::allocations();
  for (auto _ : state) engine.step(1.0 / 60.0);
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(velmora::bench::allocations() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_EmptyFrame200Objects);

// The shape of the game's scenes: most components (widgets, renderers, colliders) have no
// per-frame callback, many sit on inactive screens, and a few update. A frame should cost
// about what the few cost.
struct Still : platform::Component {
  void Start() override {}
};

void BM_FrameMostlyStillComponents(benchmark::State& state) {
  platform::Engine engine;
  const int updating = 20;
  engine.scenes().addScene("bench", [](platform::Engine& e) {
    for (int screen = 0; screen < 20; ++screen) {
      platform::SceneObject* panel = e.createObject("panel");
      for (int i = 0; i < 25; ++i) {
        platform::SceneObject* o = e.createObject("widget", &panel->transform());
        for (int c = 0; c < 4; ++c) o->addComponent<Still>();
      }
      if (screen > 0) panel->setActive(false);  // one screen shows at a time
    }
    for (int i = 0; i < updating; ++i) e.createObject("mover")->addComponent<Idle>();
  });
  engine.scenes().loadScene(0);
  for (int i = 0; i < 5; ++i) engine.step(1.0 / 60.0);
  size_t before = velmora::bench::allocations();
  for (auto _ : state) engine.step(1.0 / 60.0);
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(velmora::bench::allocations() - before) / static_cast<double>(state.iterations()));
  state.counters["components"] = static_cast<double>(20 * 25 * 4 + updating);
}
BENCHMARK(BM_FrameMostlyStillComponents);

void BM_ResumeRoutines(benchmark::State& state) {
  platform::Engine engine;
  platform::Ref<Host> host;
  engine.scenes().addScene("bench", [&](platform::Engine& e) { host = e.createObject("host")->addComponent<Host>(); });
  engine.scenes().loadScene(0);
  engine.step(1.0 / 60.0);
  const int routines = static_cast<int>(state.range(0));
  for (int i = 0; i < routines; ++i) host->startRoutine(Forever());
  engine.step(1.0 / 60.0);
  size_t before = velmora::bench::allocations();
  for (auto _ : state) engine.step(1.0 / 60.0);
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(velmora::bench::allocations() - before) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * routines);
}
BENCHMARK(BM_ResumeRoutines)->Arg(100);

}  // namespace

