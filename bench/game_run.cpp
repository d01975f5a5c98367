// The whole game as the app runs it, with the autopilot playing: the game scene with its start
// sequence, bus, track and tutorials, on a fresh install.
//
//   BM_GameRunHeadless  ten minutes of game time at a fixed 1/60 s step, no window: the time of
//                       each engine frame (median, maximum), the peak resident memory, and the
//                       live objects after one minute and at the end (they must not grow)
//   BM_GameRunWindow    the same run in the real window loop at 540 x 960 under whatever SDL
//                       video driver is set (offscreen when none is): the median time from one
//                       frame's start to the next, rendering and buffer swap included
//
// Both report the score reached and the state at the end (2 = still running).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Screen.h"
#include "engine/platform/WindowApp.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"
#include "src/scenes/GameSetup.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr float kStep = 1.0f / 60.0f;
constexpr uint32_t kSeed = 1;

// A private data directory with a fresh settings store, removed afterwards.
class FreshInstall {
 public:
  explicit FreshInstall(const char* what)
      : dir_(fs::temp_directory_path() / (std::string("tarnwick-") + what + "-" + std::to_string(::getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    tw::Paths::setDataDir(dir_.string());
    tw::KeyValueStore::shared().open((dir_ / "settings.sqlite").string());
    tw::Random::seed(kSeed);
    tw::Time::reset();
    tw::Time::setTimeScale(1.0f);
  }
  ~FreshInstall() {
    tw::KeyValueStore::shared().close();
    tw::Paths::setDataDir("");
    fs::remove_all(dir_);
  }

 private:
  fs::path dir_;
};

tw::LaunchOptions runOptions(bool headless, int frames) {
  tw::LaunchOptions options;
  options.headless = headless;
  options.autopilot = true;
  options.frames = frames;
  options.step = kStep;
  options.seed = kSeed;
  options.width = 540;
  options.height = 960;
  return options;
}

size_t liveObjects(tw::Engine& engine) {
  return engine.activeScene().objectCount() + engine.persistentScene().objectCount();
}

double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

void reportRun(benchmark::State& state) {
  tw::GameObject* cam = tw::GameObject::findWithTag("MainCamera");
  tarnwick::LevelManager* level = cam ? cam->getComponent<tarnwick::LevelManager>() : nullptr;
  state.counters["score"] = level ? level->getGameStat().score : 0;
  state.counters["candies"] = level ? level->getGameStat().candyCount : 0;
  tarnwick::GameManager* gm = tarnwick::GameManager::instance.get();
  state.counters["state_end"] = gm ? static_cast<double>(gm->mCurrentGameState) : -1.0;
}

void BM_GameRunHeadless(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0)) * 60;
  for (auto _ : state) {
    FreshInstall install("run-headless");
    tw::Engine engine;
    tarnwick::gameSceneOptions() = tarnwick::GameSceneOptions{};
    tarnwick::registerGame(engine, runOptions(true, frames));
    engine.scenes().loadSceneNow(1);

    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(frames));
    size_t atOneMinute = 0;
    for (int i = 0; i < frames; ++i) {
      const auto t0 = Clock::now();
      engine.frame(kStep);
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      if (i + 1 == 60 * 60) atOneMinute = liveObjects(engine);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["frame_ms_median"] = median(ms);
    state.counters["frame_ms_max"] = *std::max_element(ms.begin(), ms.end());
    // After the first second, once every model has been built.
    state.counters["frame_ms_max_after_1s"] = *std::max_element(ms.begin() + std::min<size_t>(60, ms.size()), ms.end());
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    state.counters["objects_1min"] = static_cast<double>(atOneMinute);
    state.counters["objects_end"] = static_cast<double>(liveObjects(engine));
    reportRun(state);
  }
}
BENCHMARK(BM_GameRunHeadless)->Arg(600)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GameRunWindow(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  const int frames = static_cast<int>(state.range(0)) * 60;
  for (auto _ : state) {
    FreshInstall install("run-window");
    tw::Engine engine;
    const tw::LaunchOptions options = runOptions(false, frames);
    tw::Screen::setSize(options.width, options.height);
    tarnwick::gameSceneOptions() = tarnwick::GameSceneOptions{};
    tarnwick::registerGame(engine, options);
    engine.scenes().loadSceneNow(1);

    // A frame is timed from the start of one frame's input phase to the next one's, so the
    // render, the swap and the loop's own work between frames all count.
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(frames));
    Clock::time_point last{};
    const int hook = engine.addPhaseHook(tw::FramePhase::Input, [&] {
      const auto now = Clock::now();
      if (last != Clock::time_point{}) ms.push_back(std::chrono::duration<double, std::milli>(now - last).count());
      last = now;
    });
    const int status = tw::runWindowed(engine, options);
    engine.removePhaseHook(hook);
    if (status != 0 || ms.empty()) {
      state.SkipWithError("no window could be opened");
      break;
    }
    state.counters["frame_ms_median"] = median(ms);
    state.counters["frames"] = static_cast<double>(ms.size() + 1);
    reportRun(state);
  }
}
BENCHMARK(BM_GameRunWindow)->Arg(600)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
