// What a recording costs in proportion to its events: reading it (the header and the input
// lines, as --verify and --replay do before playing) and playing clicks through the input, a
// full frame of them at a time, each released the frame after.
//
// Goal: time per event flat as the count grows (the fit is printed as BigO, O(N) expected), and
// heldPerFileByte (heap the read recording holds per byte of its file) a small constant.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <string>

#include "autoplay/recording.h"
#include "platform/engine.h"
#include "platform/automation/input_script.h"
#include "platform/core/screen.h"
#include "platform/ui/ui.h"

namespace {

using namespace platform;

double HeapBytes() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
}

// The smallest lines a script can hold ("12 up"), a full frame of them at a time.
std::string UpLines(size_t events, uint64_t firstFrame) {
  std::string text = "# velmora recording\n# seed 7\n# frames " + std::to_string(firstFrame + events) + "\n";
  for (size_t i = 0; i < events; ++i)
    text += std::to_string(firstFrame + i / InputScript::kMaxEventsPerFrame) + " up\n";
  return text;
}

void BM_ReadRecording(benchmark::State& state) {
  const size_t events = static_cast<size_t>(state.range(0));
  const std::string text = UpLines(events, 1);
  double held = 0;
  for (auto _ : state) {
    const double before = HeapBytes();
    velmora::Recording recording;
    std::string error;
    if (!velmora::ParseRecording(text, recording, error)) state.SkipWithError(error.c_str());
    auto script = InputScript::parse(recording.text, &error);
    if (!script || script->events().size() != events) state.SkipWithError("the script did not parse");
    held = HeapBytes() - before;
    benchmark::DoNotOptimize(script);
  }
  state.SetComplexityN(static_cast<benchmark::IterationCount>(events));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * events));
  state.counters["heldPerFileByte"] = held / static_cast<double>(text.size());
}
BENCHMARK(BM_ReadRecording)->RangeMultiplier(4)->Range(1 << 14, 1 << 20)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BuildButton(Engine& e) {
  UISystem::of(e).setScreenSize({1080, 1920});
  SceneObject* canvas = e.createObject("Canvas");
  canvas->addComponent<Canvas>()->setReferenceResolution({1080, 1920});
  SceneObject* ok = e.createObject("Ok", &canvas->transform());
  RectTransform::of(*ok).setSizeDelta({200, 100});
  ok->addComponent<Image>();
  ok->addComponent<Button>();
}

void BM_PlayClicks(benchmark::State& state) {
  const size_t clicks = static_cast<size_t>(state.range(0));
  const size_t perFrame = InputScript::kMaxEventsPerFrame;
  Screen::reset();
  Engine engine;
  engine.scenes().addScene("button", BuildButton);
  engine.scenes().loadScene(0);
  engine.step(1.0 / 60.0);
  for (auto _ : state) {
    state.PauseTiming();
    const uint64_t first = engine.time().frameCount + 2;
    std::string text;
    for (size_t i = 0; i < clicks; ++i) text += std::to_string(first + i / perFrame) + " click Canvas/Ok\n";
    auto script = InputScript::parse(text);
    state.ResumeTiming();
    InputScriptPlayer& player = InputScriptPlayer::install(engine, std::move(*script));
    while (!player.finished()) engine.step(1.0 / 60.0);
    if (player.skippedClicks() != 0) state.SkipWithError("a click missed the button");
  }
  state.SetComplexityN(static_cast<benchmark::IterationCount>(clicks));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * clicks));
}
BENCHMARK(BM_PlayClicks)->RangeMultiplier(4)->Range(1 << 12, 1 << 18)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
