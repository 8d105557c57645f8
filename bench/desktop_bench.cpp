// The desktop game as a process: time from launch to the first drawn menu (beside a bare SDL
// window with a GL context, the floor), and the peak resident memory of a session.
//
// Each measurement launches a child on SDL's offscreen video driver and dummy sound driver.
// The game is the `velmora` binary next to this one's directory (or $VELMORA_BIN); it prints
// monotonic-clock stamps with --exit-after-menu, so start-up is measured to the drawn frame,
// not to the end of the process. The floor is this binary itself, started with
// VELMORA_BENCH_BARE_WINDOW=1, which opens a window, clears, swaps, prints its stamp and exits
// before the benchmarks start.

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

int64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// --- the floor: a bare window, in a child of this binary ---------------------------------------

int BareWindow() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 540, 960,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) return 3;
  glClearColor(0.1f, 0.1f, 0.2f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  glFinish();
  const auto drawn = static_cast<long long>(MonotonicNs());
  std::printf("first frame drawn: monotonic %lld ns\nmenu drawn: monotonic %lld ns\n", drawn, drawn);
  std::fflush(stdout);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

// Runs before main, and only in the child the floor benchmark starts.
const bool kBareWindowChild = [] {
  if (const char* v = std::getenv("VELMORA_BENCH_BARE_WINDOW"); v && std::string(v) == "1") std::_Exit(BareWindow());
  return false;
}();

// --- children ------------------------------------------------------------------------------

struct ChildRun {
  bool ok = false;
  std::string error;
  std::string out;
  int64_t startNs = 0, endNs = 0;
  long maxRssKb = 0;
};

ChildRun Launch(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
  ChildRun run;
  std::vector<std::string> envStrings{"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
  envStrings.insert(envStrings.end(), extraEnv.begin(), extraEnv.end());
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    if (entry.rfind("SDL_VIDEODRIVER=", 0) != 0 && entry.rfind("SDL_AUDIODRIVER=", 0) != 0) envStrings.push_back(entry);
  }
  std::vector<char*> env, argv;
  for (std::string& s : envStrings) env.push_back(s.data());
  env.push_back(nullptr);
  std::vector<std::string> argStrings{program};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  for (std::string& s : argStrings) argv.push_back(s.data());
  argv.push_back(nullptr);

  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    run.error = "pipe failed";
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  pid_t pid = 0;
  run.startNs = MonotonicNs();
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (rc != 0) {
    close(pipeFds[0]);
    run.error = "cannot start " + program;
    return run;
  }
  char buffer[4096];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) run.out.append(buffer, static_cast<size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.endNs = MonotonicNs();
  run.maxRssKb = usage.ru_maxrss;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!run.ok) run.error = program + " failed (status " + std::to_string(status) + ")";
  return run;
}

// The stamp after `label` in a child's output, or 0.
int64_t Stamp(const std::string& out, const std::string& label) {
  size_t at = out.find(label + ": monotonic ");
  if (at == std::string::npos) return 0;
  return std::strtoll(out.c_str() + at + label.size() + 12, nullptr, 10);
}

fs::path Self() { return fs::read_symlink("/proc/self/exe"); }

std::string GameBinary() {
  if (const char* v = std::getenv("VELMORA_BIN"); v && *v) return v;
  return (Self().parent_path().parent_path() / "velmora").string();
}

// A data directory where the first run is over: the game opens on its main menu.
class PlayedDataDir {
 public:
  PlayedDataDir() {
    path_ = fs::temp_directory_path() / ("velmora-bench-" + std::to_string(getpid()));
    fs::remove_all(path_);
    fs::create_directories(path_);
    ChildRun first = Launch(GameBinary(), {"--exit-after-menu", "--data-dir", path_.string()}, {});
    if (!first.ok) error_ = first.error;
  }
  ~PlayedDataDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  PlayedDataDir(const PlayedDataDir&) = delete;
  PlayedDataDir& operator=(const PlayedDataDir&) = delete;
  const fs::path& path() const { return path_; }
  const std::string& error() const { return error_; }

 private:
  fs::path path_;
  std::string error_;
};

// Start-up: launch to the first drawn frame (counter) and to the drawn menu (the time).
void MeasureStartup(benchmark::State& state, const std::string& program, const std::vector<std::string>& args,
                    const std::vector<std::string>& env) {
  double firstFrameMs = 0, exitMs = 0;
  for (auto _ : state) {
    ChildRun run = Launch(program, args, env);
    int64_t first = Stamp(run.out, "first frame drawn"), menu = Stamp(run.out, "menu drawn");
    if (!run.ok || first == 0 || menu == 0) {
      state.SkipWithError((run.ok ? program + " printed no stamps" : run.error).c_str());
      return;
    }
    state.SetIterationTime(static_cast<double>(menu - run.startNs) / 1e9);
    firstFrameMs += static_cast<double>(first - run.startNs) / 1e6;
    exitMs += static_cast<double>(run.endNs - run.startNs) / 1e6;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["first_frame_ms"] = firstFrameMs / n;
  state.counters["until_exit_ms"] = exitMs / n;
}

void BM_Startup_BareWindowFloor(benchmark::State& state) {
  MeasureStartup(state, Self().string(), {}, {"VELMORA_BENCH_BARE_WINDOW=1"});
}
BENCHMARK(BM_Startup_BareWindowFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The game at 540 × 960 on a played data directory, to its main menu. The loading scene's
// own wait (a whole second by default) is part of this time.
void BM_Startup_GameToMainMenu(benchmark::State& state) {
  PlayedDataDir dir;
  if (!dir.error().empty()) {
    state.SkipWithError(dir.error().c_str());
    return;
  }
  MeasureStartup(state, GameBinary(), {"--exit-after-menu", "--data-dir", dir.path().string(), "--window", "540x960"}, {});
}
BENCHMARK(BM_Startup_GameToMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Peak resident memory of a session: the menu, then a run started from it (state.range(0)
// frames in all). Beside it, the same session headless (the game without SDL, GL and sound)
// and the bare window (SDL and the GL driver alone).
void BM_PeakMemory_GameSession(benchmark::State& state) {
  PlayedDataDir dir;
  if (!dir.error().empty()) {
    state.SkipWithError(dir.error().c_str());
    return;
  }
  // Clicks on the play button until a run starts; clicks on a hidden button are skipped.
  fs::path script = dir.path() / "play.txt";
  {
    std::ofstream out(script);
    for (int frame = 30; frame <= 150; frame += 30) out << frame << " click " << "MainCanvas/PortraitMainMenu/StartButton/TapToStart" << "\n";
  }
  long peakKb = 0;
  for (auto _ : state) {
    ChildRun run = Launch(GameBinary(),
                          {"--frames", std::to_string(state.range(0)), "--data-dir", dir.path().string(), "--window",
                           "540x960", "--input", script.string()},
                          {});
    if (!run.ok) {
      state.SkipWithError(run.error.c_str());
      return;
    }
    state.SetIterationTime(static_cast<double>(run.endNs - run.startNs) / 1e9);
    peakKb = std::max(peakKb, run.maxRssKb);
  }
  state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
  ChildRun headless = Launch(GameBinary(),
                             {"--headless", "--frames", std::to_string(state.range(0)), "--data-dir", dir.path().string(),
                              "--input", script.string()},
                             {});
  ChildRun bare = Launch(Self().string(), {}, {"VELMORA_BENCH_BARE_WINDOW=1"});
  if (headless.ok) state.counters["headless_rss_MB"] = static_cast<double>(headless.maxRssKb) / 1024.0;
  if (bare.ok) state.counters["bare_window_rss_MB"] = static_cast<double>(bare.maxRssKb) / 1024.0;
}
BENCHMARK(BM_PeakMemory_GameSession)->Arg(300)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
