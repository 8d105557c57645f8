// A HUD-like interface frame: a canvas, a vertical layout group of icons and a score label
// whose text changes once a second (and so lays the group out again). Steady frames (no new
// text) must not allocate.
#include <benchmark/benchmark.h>

#include <string>

#include "alloc_counter.h"
#include "platform/engine.h"
#include "platform/core/screen.h"
#include "platform/ui/ui.h"

namespace {

using namespace platform;

// Writes the whole seconds flown into its label when they change, as the HUD's score does.
struct SecondsLabel : Component {
  Ref<Text> label;
  int shown = -1;
  void Update() override {
    int seconds = static_cast<int>(Time::time());
    if (seconds == shown || !label) return;
    shown = seconds;
    label->setText("Score " + std::to_string(seconds));
  }
};

void BuildHud(Engine& e) {
  UISystem::of(e).setScreenSize({1080, 1920});
  SceneObject* root = e.createObject("Canvas");
  root->addComponent<Canvas>()->setReferenceResolution({1080, 1920});
  SceneObject* column = e.createObject("Powerups", &root->transform());
  RectTransform::of(*column).setSizeDelta({300, 600});
  column->addComponent<VerticalLayoutGroup>();
  for (int i = 0; i < 4; ++i) {
    SceneObject* icon = e.createObject("Powerup", &column->transform());
    RectTransform::of(*icon).setSizeDelta({100, 100});
    icon->addComponent<Image>();
  }
  SceneObject* score = e.createObject("Score", &column->transform());
  RectTransform::of(*score).setSizeDelta({600, 120});
  score->addComponent<SecondsLabel>()->label = score->addComponent<Text>();
}

void BM_HudFrame(benchmark::State& state) {
  Screen::reset();
  Engine engine;
  engine.scenes().addScene("hud", BuildHud);
  engine.scenes().loadScene(0);
  for (int i = 0; i < 120; ++i) engine.step(1.0 / 60.0);  // capacities settle
  auto* hud = engine.findObjectOfType<SecondsLabel>();
  size_t steadyFrames = 0, steadyAllocations = 0, textFrames = 0, textAllocations = 0;
  for (auto _ : state) {
    int shownBefore = hud->shown;
    size_t before = velmora::bench::allocations();
    engine.step(1.0 / 60.0);
    size_t made = velmora::bench::allocations() - before;
    if (hud->shown == shownBefore) ++steadyFrames, steadyAllocations += made;
    else ++textFrames, textAllocations += made;
  }
  auto perFrame = [](size_t allocations, size_t frames) {
    return frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
  };
  state.counters["allocs/steady frame"] = perFrame(steadyAllocations, steadyFrames);
  state.counters["allocs/text frame"] = perFrame(textAllocations, textFrames);
  Screen::reset();
}
BENCHMARK(BM_HudFrame)->Iterations(600);

}  // namespace
