// The run spine with the runner on foot: one frame of the game scene (capsule moves, ground
// rays, lane changes, jumps and slides, distance to score with its store writes, follow camera,
// animation) on an empty road, and the cost of a swipe.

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
#include "src/player/CharacterBasicController.h"
#include "src/player/CharacterSpawnController.h"
#include "src/scenes/GameSetup.h"

namespace {

namespace fs = std::filesystem;

// A game scene in a scratch data directory, released at once, with no obstacles to end the run.
class Run {
 public:
  Run() : dir_(fs::temp_directory_path() / ("tarnwick-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(dir_);
    tw::Paths::setDataDir(dir_.string());
    tw::KeyValueStore::shared().open((dir_ / "settings.sqlite").string());
    tw::Random::seed(7);
    engine_ = std::make_unique<tw::Engine>();
    tarnwick::gameSceneOptions() = tarnwick::GameSceneOptions{true, false, false};
    tw::LaunchOptions options;
    options.headless = true;
    tarnwick::registerGame(*engine_, options);
    engine_->scenes().loadSceneNow(1);
    engine_->frame(kStep);
    auto* level = tw::GameObject::findWithTag("MainCamera")->getComponent<tarnwick::LevelManager>();
    runner_ = level->mCharacterSpawnController->getCharacterBasicController();
  }
  ~Run() {
    engine_.reset();
    tw::KeyValueStore::shared().close();
    tw::Paths::setDataDir("");
    fs::remove_all(dir_);
  }
  void frame() { engine_->frame(kStep); }
  tarnwick::CharacterBasicController& runner() { return *runner_; }

  static constexpr float kStep = 1.0f / 60.0f;

 private:
  fs::path dir_;
  std::unique_ptr<tw::Engine> engine_;
  tarnwick::CharacterBasicController* runner_ = nullptr;
};

// A frame while running straight, and while swiping through the four moves every 30 frames.
void BM_RunnerFrame(benchmark::State& state) {
  Run run;
  const bool swiping = state.range(0) != 0;
  int n = 0;
  for (auto _ : state) {
    if (swiping && ++n % 30 == 0) {
      switch ((n / 30) % 4) {
        case 0: run.runner().onSwipeLeft(); break;
        case 1: run.runner().onSwipeUp(); break;
        case 2: run.runner().onSwipeRight(); break;
        default: run.runner().onSwipeDown(); break;
      }
    }
    run.frame();
  }
}
BENCHMARK(BM_RunnerFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
