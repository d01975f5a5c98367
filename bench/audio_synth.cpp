// What the synthesised sounds cost at start-up: every recipe once, and the music loop alone.
#include <benchmark/benchmark.h>

#include "engine/audio/SoundRecipes.h"

namespace {

void BM_AllRecipes(benchmark::State& state) {
  size_t samples = 0;
  for (auto _ : state) {
    // Reset on each pass, so the counters describe one set of sounds however many iterations run.
    samples = 0;
    // Count serves as the end marker, so a recipe has to sit before it in the enum to be measured.
    for (int i = 0; i < static_cast<int>(tw::synth::Sound::Count); ++i) {
      auto clip = tw::synth::make(static_cast<tw::synth::Sound>(i));
      samples += clip->frames();
      benchmark::DoNotOptimize(clip);
    }
  }
  state.counters["samples"] = static_cast<double>(samples);
  // Counts one float per frame: 262144 frames come to 1 MB.
  state.counters["MB"] = static_cast<double>(samples * sizeof(float)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_AllRecipes)->Unit(benchmark::kMillisecond);

void BM_MusicLoop(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(tw::synth::musicLoop());
}
BENCHMARK(BM_MusicLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
