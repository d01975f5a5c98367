// Building a scene, headless: the first build of the run scene and of the menu in a process, and
// each later build of the same scene (game over -> play again, home -> run), each with the
// scene's first frame (where its components start and lay the track). A later build should cost
// a fraction of the first; the window adds the upload of whatever is new to the renderer.
//
//   BM_SceneLoad/1   the run scene     BM_SceneLoad/0   the menu

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/FileWriter.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Paths.h"
#include "src/scenes/GameSetup.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

void BM_SceneLoad(benchmark::State& state) {
  const int scene = static_cast<int>(state.range(0));
  const fs::path dir = fs::temp_directory_path() / ("tarnwick-scene-load-" + std::to_string(::getpid()));
  for (auto _ : state) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    tw::Paths::setDataDir(dir.string());
    tw::KeyValueStore::shared().open((dir / "settings.sqlite").string());
    tw::Random::seed(1);
    tw::Time::reset();
    {
      tw::Engine engine;
      tarnwick::gameSceneOptions() = tarnwick::GameSceneOptions{};
      tw::LaunchOptions options;
      options.headless = true;
      tarnwick::registerGame(engine, options);

      auto t0 = Clock::now();
      engine.scenes().loadSceneNow(scene);
      engine.frame(1.0f / 60.0f);
      state.counters["first_ms"] = msSince(t0);
      std::vector<double> later;
      for (int i = 0; i < 5; ++i) {
        for (int f = 0; f < 30; ++f) engine.frame(1.0f / 60.0f);
        t0 = Clock::now();
        engine.scenes().loadSceneNow(scene);
        engine.frame(1.0f / 60.0f);
        later.push_back(msSince(t0));
      }
      std::sort(later.begin(), later.end());
      state.counters["later_median_ms"] = later[later.size() / 2];
      state.counters["later_max_ms"] = later.back();
    }
    tw::FileWriter::shared().flush();
    tw::KeyValueStore::shared().close();
    tw::Paths::setDataDir("");
    fs::remove_all(dir);
  }
}
BENCHMARK(BM_SceneLoad)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
