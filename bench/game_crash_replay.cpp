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
#include "bench/support/ScratchDataDir.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

void BM_RecordOneFrame(benchmark::State& state) {
  tarnwick::bench::ScratchDataDir data("replay-bench");
  tw::KeyValueStore::shared().setInt("tutorial_shown", 30);
  tw::Random::seed(11);
  {
    tw::Engine engine;
    tarnwick::gameSceneOptions() = tarnwick::GameSceneOptions{true, true, false};
    tw::LaunchOptions options;
    options.headless = true;
    tarnwick::registerGame(engine, options);
    engine.scenes().loadSceneNow(1);
    engine.frame(kStep);
    auto* level = tw::GameObject::findWithTag("MainCamera")->getComponent<tarnwick::LevelManager>();
    auto* replay = level->gameObject().getComponent<tarnwick::CrashReplay>();
    // The hammer keeps the run going through whatever it meets.
    for (int i = 0; i < 180; ++i) {
      if (auto* c = level->mCharacterSpawnController->getCharacterBasicController())
        c->characterCurrentPower = tarnwick::CharacterBasicController::POWER::HAMMER;
      engine.frame(kStep);
    }
    for (auto _ : state) replay->record();
    state.counters["items_per_frame"] = replay->buffer().newest().itemCount;
    state.counters["ring_bytes"] = static_cast<double>(tarnwick::CrashReplayBuffer::byteSize());
  }
}
BENCHMARK(BM_RecordOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
