// Frames of the desktop renderer on a hidden SDL window (the offscreen driver; on this machine
// Mesa's llvmpipe): a run of the real main scene at two portrait sizes (540 x 960 and a phone's
// 1080 x 1920) in high and low graphics mode, beside an empty frame (clear and finish) of the
// same size as the floor. Each frame is drawn and finished, so the figures are the renderer's
// own time; allocations count the draw only. LP_NUM_THREADS sets llvmpipe's threads.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "running_game.h"
#include "flow/game_manager.h"
#include "platform/desktop/render/gl_renderer.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui_system.h"
#include "world/player_controller.h"

namespace {

using namespace velmora;

// The sizes drawn, by the benchmarks' `height` argument (portrait, 9:16).
constexpr int kSmallHeight = 960, kLargeHeight = 1920;
int widthFor(int height) { return height * 9 / 16; }

// One hidden window per size sharing one context; null renderer when none can be made.
struct GlWindow {
  SDL_Window* window = nullptr;
  SDL_Window* large = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<platform::GlRenderer> renderer;
  // Makes the window of this height current, so the default framebuffer is the frame's size.
  bool use(int height) {
    SDL_Window* w = height == kLargeHeight ? large : window;
    return w && SDL_GL_MakeCurrent(w, context) == 0;
  }
  GlWindow() {
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("velmora bench", 0, 0, widthFor(kSmallHeight), kSmallHeight,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    large = SDL_CreateWindow("velmora bench large", 0, 0, widthFor(kLargeHeight), kLargeHeight,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) return;
    auto r = std::make_unique<platform::GlRenderer>();
    std::string error;
    if (r->init(error)) renderer = std::move(r);
  }
};

GlWindow& gl() {
  static GlWindow* w = new GlWindow;  // kept to the end: see the picture tests
  return *w;
}


void report(benchmark::State& state, std::vector<double>& ms, size_t allocations) {
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
  state.counters["p99_ms"] = ms.empty() ? 0 : ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  state.counters["draw_allocs/frame"] =
      static_cast<double>(allocations) / static_cast<double>(std::max<size_t>(1, ms.size()));
}

void BM_RenderEmptyFrame(benchmark::State& state) {
  const int height = static_cast<int>(state.range(0));
  if (!gl().renderer || !gl().use(height)) {
    state.SkipWithError("no GL context");
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, widthFor(height), height);
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  report(state, ms, 0);
}
BENCHMARK(BM_RenderEmptyFrame)->Arg(kSmallHeight)->Arg(kLargeHeight)->ArgName("height")->Iterations(200);

void BM_RenderRunFrame(benchmark::State& state) {
  const bool high = state.range(0) != 0;
  const int height = static_cast<int>(state.range(1)), width = widthFor(height);
  if (!gl().renderer || !gl().use(height)) {
    state.SkipWithError("no GL context");
    return;
  }
  // Kinematic in the corridor's middle without a collider: the run goes on, in view.
  velmora::bench::RunningGame run(
      "velmora-render-bench",
      [&](platform::Engine& e) { platform::UISystem::of(e).setScreenSize({static_cast<float>(width), static_cast<float>(height)}); },
      [](PlayerController& player) {
        if (auto* shape = player.getComponent<platform::SphereCollider>()) shape->setEnabled(false);
        player.playerRigidbody->setKinematic(true);
        player.transform().setPosition({0, 0, 0});
      },
      120);
  GameManager::Instance()->GraphicsManager(high);
  platform::GlRenderer& renderer = *gl().renderer;
  for (int i = 0; i < 10; ++i) {  // the first frames bake icons and size the buffers
    run.engine.step(1.0 / 60.0);
    renderer.draw(run.engine, width, height);
  }
  std::vector<double> ms;
  ms.reserve(static_cast<size_t>(state.max_iterations));
  size_t allocations = 0;
  for (auto _ : state) {
    run.engine.step(1.0 / 60.0);
    const size_t a0 = velmora::bench::allocations();
    const auto t0 = std::chrono::steady_clock::now();
    renderer.draw(run.engine, width, height);
    glFinish();
    const auto t1 = std::chrono::steady_clock::now();
    allocations += velmora::bench::allocations() - a0;
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  report(state, ms, allocations);
}
BENCHMARK(BM_RenderRunFrame)
    ->ArgsProduct({{1, 0}, {kSmallHeight, kLargeHeight}})
    ->ArgNames({"high", "height"})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace
