// What the daily run's ghost costs: the recorder's work per running frame over a minute of run
// (sampling at 10 Hz, so most frames only advance the clock), the stored bytes of a real 60 s
// run on the generated track, and decoding them before an attempt.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/KeyValueStore.h"
#include "src/game/LevelManager.h"
#include "src/game/daily/Ghost.h"
#include "src/player/CharacterBasicController.h"
#include "src/player/CharacterSpawnController.h"
#include "src/scenes/GameScene.h"
#include "src/scenes/GameSetup.h"
#include "bench/support/HeadlessRun.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kMinuteOfFrames = 3600;

// The game scene with the real track, a run under way: the bot plays (lane changes, jumps and
// slides, as a player's ghost has them) and the hammer keeps it going through whatever it still
// meets. Calls body with the level once `seconds` have run with a recorder on.
template <class Body>
void withRun(float seconds, Body body) {
  tarnwick::bench::HeadlessRun run("ghost-bench", true);
  tarnwick::GhostRecorder& recorder = tarnwick::addGhostRecorder(*run.level);
  run.runWithHammer(static_cast<int>(seconds / kStep));
  body(*run.level, recorder);
}

void BM_RecordRunningFrame(benchmark::State& state) {
  withRun(3.0f, [&](tarnwick::LevelManager& level, tarnwick::GhostRecorder&) {
    int64_t frames = 0;
    for (auto _ : state) {
      // A fresh recorder per minute of frames: the cost of a run, not of a capped recording.
      state.PauseTiming();
      tarnwick::GhostRecorder& recorder = tarnwick::addGhostRecorder(level);
      state.ResumeTiming();
      for (int i = 0; i < kMinuteOfFrames; ++i) recorder.lateUpdate();
      frames += kMinuteOfFrames;
      state.PauseTiming();
      benchmark::DoNotOptimize(recorder.track().samples.size());
      tw::GameObject::destroy(&recorder);
      state.ResumeTiming();
    }
    state.counters["us_per_frame"] =
        benchmark::Counter(static_cast<double>(frames) / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  });
}
BENCHMARK(BM_RecordRunningFrame)->Unit(benchmark::kMillisecond);

// Arg: seconds of run. 60 s is a typical run; 600 s is the recording's cap.
void BM_DecodeGhost(benchmark::State& state) {
  withRun(static_cast<float>(state.range(0)), [&](tarnwick::LevelManager&, tarnwick::GhostRecorder& recorder) {
    const std::string bytes = tarnwick::encodeGhost(recorder.finished());
    for (auto _ : state) benchmark::DoNotOptimize(tarnwick::decodeGhost(bytes));
    state.counters["ghost_bytes"] = static_cast<double>(bytes.size());
    state.counters["samples"] = static_cast<double>(recorder.track().samples.size());
    state.counters["states"] = static_cast<double>(recorder.track().stateNames.size());
  });
}
BENCHMARK(BM_DecodeGhost)->Arg(60)->Arg(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
