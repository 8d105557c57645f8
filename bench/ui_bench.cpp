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

// A shop-like panel sliding across its layer, as a menu opening does: the panel fits itself to
// the layer and holds a grid of 40 cards, each with an image and a label. Only the panel moves,
// so nothing it holds needs laying out again; beside BM_HudFrame.
void BuildSlidingPanel(Engine& e) {
  UISystem::of(e).setScreenSize({1080, 1920});
  SceneObject* root = e.createObject("Canvas");
  root->addComponent<Canvas>()->setReferenceResolution({1080, 1920});
  SceneObject* panel = e.createObject("Panel", &root->transform());
  RectTransform::of(*panel).setSizeDelta({1000, 1600});
  panel->addComponent<FitInParent>()->setMargin(20);
  SceneObject* grid = e.createObject("Cards", &panel->transform());
  RectTransform& gridRect = RectTransform::of(*grid);
  gridRect.setAnchors({0, 0}, {1, 1});
  gridRect.setSizeDelta({-40, -40});
  auto* layout = grid->addComponent<GridLayoutGroup>();
  layout->setCellSize({220, 300});
  layout->setSpacing({20, 20});
  for (int i = 0; i < 40; ++i) {
    SceneObject* card = e.createObject("Card", &grid->transform());
    card->addComponent<Image>();
    SceneObject* label = e.createObject("Price", &card->transform());
    RectTransform::of(*label).setSizeDelta({200, 60});
    label->addComponent<Text>()->setText(std::to_string(100 * (i + 1)));
  }
}

void BM_PanelSlideFrame(benchmark::State& state) {
  Screen::reset();
  Engine engine;
  engine.scenes().addScene("panel", BuildSlidingPanel);
  engine.scenes().loadScene(0);
  for (int i = 0; i < 60; ++i) engine.step(1.0 / 60.0);
  RectTransform& panel = RectTransform::of(*engine.find("Panel"));
  int frame = 0;
  for (auto _ : state) {
    // Up and down across a third of the layer, a step a frame.
    const int phase = frame++ % 60;
    panel.setAnchoredPosition({0, -640 + 21.0f * static_cast<float>(phase < 30 ? phase : 60 - phase)});
    engine.step(1.0 / 60.0);
  }
  Screen::reset();
}
BENCHMARK(BM_PanelSlideFrame)->Iterations(600);

}  // namespace
