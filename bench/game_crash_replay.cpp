// What the crash replay's recording costs a running frame: one record() on the game scene with
// the real track a few seconds into a run (obstacle rows, candies and the bus within reach), and
// the memory the ring takes in all. Budget: 5 us per frame, 1 MB.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Paths.h"
#include "src/game/LevelManager.h"
#include "src/game/replay/CrashReplay.h"
#include "src/player/CharacterBasicController.h"
#include "src/player/CharacterSpawnController.h"
#include "src/scenes/GameScene.h"
#include "src/scenes/GameSetup.h"
#include "bench/support/HeadlessRun.h"

namespace {

void BM_RecordOneFrame(benchmark::State& state) {
  tarnwick::bench::HeadlessRun run("replay-bench");
  auto* replay = run.level->gameObject().getComponent<tarnwick::CrashReplay>();
  run.runWithHammer(180);
  for (auto _ : state) replay->record();
  state.counters["items_per_frame"] = replay->buffer().newest().itemCount;
  state.counters["ring_bytes"] = static_cast<double>(tarnwick::CrashReplayBuffer::byteSize());
}
BENCHMARK(BM_RecordOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
