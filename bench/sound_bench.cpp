// The game's sound: what the track costs at start-up and while it plays, and what the effects
// cost when first heard. The goal: start-up under a millisecond for the music (it renders as
// it plays) and the track rendered at least 50 times faster than it plays.
#include <benchmark/benchmark.h>

#include <vector>

#include "flow/game_sounds.h"
#include "flow/music_player.h"
#include "platform/audio/audio_clip.h"

namespace {

using namespace velmora;

// A fresh track ready to play: the score written out and the room's buffers made.
void BM_MusicStart(benchmark::State& state) {
  for (auto _ : state) {
    MusicPlayer player(44100);
    benchmark::DoNotOptimize(player.sampleRate());
  }
}
BENCHMARK(BM_MusicStart)->Unit(benchmark::kMillisecond);

// One second of the run's busiest arrangement at the device's rate (realTimeFactor: seconds of
// music per second of work).
void BM_MusicSecond(benchmark::State& state) {
  MusicPlayer player(44100);
  player.setRun(true);
  player.setIntensity(3);
  std::vector<float> out(2 * 44100);
  for (int second = 0; second < 10; ++second) player.render(out.data(), 44100);  // into theme A
  for (auto _ : state) {
    player.render(out.data(), 44100);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["realTimeFactor"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MusicSecond)->Unit(benchmark::kMillisecond);

// Every effect made and normalised, as the first play of each does.
void BM_EffectClips(benchmark::State& state) {
  for (auto _ : state) {
    platform::AudioClips::clear();
    RegisterGameSounds();
    for (auto name : EffectClipNames()) benchmark::DoNotOptimize(platform::AudioClips::find(name)->samples().data());
  }
}
BENCHMARK(BM_EffectClips)->Unit(benchmark::kMillisecond);

}  // namespace
