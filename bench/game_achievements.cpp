// Cost of the achievement work a run does: the check on every frame and pickup (nothing to
// grant, the common case), a grant (reward, whole-file atomic save of the authored list), and
// the list screen's reload of the file when it opens.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Paths.h"
#include "src/achievements/AchievementController.h"
#include "src/achievements/AchievementToJSON.h"
#include "bench/support/ScratchDataDir.h"

using namespace tarnwick;

namespace {

AchievementsArray authored() {
  return loadAuthoredAchievements(tw::Paths::assetPath("data/achievements.json"));
}

void BM_CheckWithNothingToGrant(benchmark::State& state) {
  bench::ScratchDataDir data("achievements-bench");
  tw::Engine engine;
  auto& goals = tw::GameObject::create("goals")->addComponent<AchievementController>();
  goals.achievementArray = authored();
  engine.frame(1.0f / 60.0f);
  for (auto _ : state) goals.checkForAchievements(50, 10);
}
BENCHMARK(BM_CheckWithNothingToGrant)->Unit(benchmark::kMicrosecond);

void BM_SaveTheList(benchmark::State& state) {
  bench::ScratchDataDir data("achievements-bench");
  const AchievementsArray list = authored();
  for (auto _ : state) AchievementToJSON().saveCurrentAchievementArrayToJSON(list);
}
BENCHMARK(BM_SaveTheList)->Unit(benchmark::kMicrosecond);

void BM_LoadTheList(benchmark::State& state) {
  bench::ScratchDataDir data("achievements-bench");
  AchievementToJSON().saveCurrentAchievementArrayToJSON(authored());
  for (auto _ : state) {
    AchievementsArray list;
    AchievementToJSON().loadCurrentAchievementArrayFromJSON(list);
    benchmark::DoNotOptimize(list.achievements.size());
  }
}
BENCHMARK(BM_LoadTheList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
