// Ten minutes of the game scene with the track, headless at a fixed 1/60 s step: the character
// is released at once and a simple driver changes lane, jumps or slides for what it sees ahead;
// the hammer stays on, so a miss smashes the obstacle instead of ending the run. Reports the live
// objects over the run (they must stay bounded) and the whole game step per frame, median and
// maximum, where pattern laying, candy reveals and recycling would show as spikes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Paths.h"
#include "src/game/GameLayers.h"
#include "src/game/LevelManager.h"
#include "src/player/CharacterBasicController.h"
#include "src/player/CharacterSpawnController.h"
#include "src/scenes/GameScene.h"
#include "src/scenes/GameSetup.h"
#include "src/scenes/TrackShapes.h"
#include "src/track/RecycleMesh.h"
#include "bench/support/HeadlessRun.h"

namespace {

namespace shapes = tarnwick::track_shapes;
using tarnwick::CharacterBasicController;

constexpr float kStep = 1.0f / 60.0f;

// Looks a little ahead in each lane and answers the first thing there with the move it needs.
class Driver {
 public:
  Driver(CharacterBasicController& c, tw::GameObject& obstacles) : c_(c), obstacles_(obstacles) {}

  void drive() {
    c_.characterCurrentPower = CharacterBasicController::POWER::HAMMER;
    if (c_.doChangeXPositon || c_.IsJumping()) return;
    const float z = c_.transform().position().z;
    const float look = std::max(6.0f, c_.currentVelocity * 0.45f);
    Seen here = firstIn(c_.IndexX(), z, 40.0f);
    if (!here.what || here.distance > look) return;
    const std::string& name = here.what->name();
    if (name == shapes::kBarrierLow) {
      c_.onSwipeUp();
    } else if (name == shapes::kBarrierHigh) {
      if (here.distance < look * 0.6f) c_.onSwipeDown();
    } else if (name != shapes::kTruckRamp && name != shapes::kWagon) {
      // A blocker: the neighbouring lane that stays open longest.
      int best = c_.IndexX();
      float bestDistance = here.distance;
      for (int lane : {c_.IndexX() - 1, c_.IndexX() + 1}) {
        if (lane < -1 || lane > 1) continue;
        Seen there = firstIn(lane, z - 1.0f, 40.0f);
        float d = there.what ? there.distance : 1e9f;
        if (d > bestDistance) best = lane, bestDistance = d;
      }
      if (best < c_.IndexX()) c_.onSwipeLeft();
      if (best > c_.IndexX()) c_.onSwipeRight();
    }
  }

 private:
  struct Seen {
    tw::GameObject* what = nullptr;
    float distance = 0.0f;
  };
  Seen firstIn(int lane, float z, float range) const {
    Seen best;
    for (tw::Transform* t : obstacles_.transform().children()) {
      tw::GameObject& o = t->gameObject();
      if (!o.activeInHierarchy() || o.name() == shapes::kBlank || o.name() == shapes::kCandyLine) continue;
      if (o.layer() != tarnwick::kLayerRoadObstracle) continue;
      glm::vec3 p = t->position();
      if (std::abs(p.x - static_cast<float>(lane) * tarnwick::kLaneWidth) > 1.0f) continue;
      auto* r = o.getComponent<tarnwick::RecycleMesh>();
      float d = p.z - z;
      if (d + (r ? r->meshSizeAlongLength : 0.0f) < 0.0f || d > range) continue;
      if (!best.what || d < best.distance) best = {&o, std::max(d, 0.0f)};
    }
    return best;
  }

  CharacterBasicController& c_;
  tw::GameObject& obstacles_;
};

void BM_TrackTenMinuteRun(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0) * 60);
  for (auto _ : state) {
    {
      tarnwick::bench::HeadlessRun run("track-bench");
      tw::Engine& engine = run.engine;
      tarnwick::LevelManager* level = run.level;
      Driver driver(*level->mCharacterSpawnController->getCharacterBasicController(), *level->mObstracleTransform);

      std::vector<double> ms;
      ms.reserve(static_cast<size_t>(frames));
      size_t most = 0, atOneMinute = 0;
      for (int i = 0; i < frames; ++i) {
        driver.drive();
        auto t0 = std::chrono::steady_clock::now();
        engine.frame(kStep);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        size_t live = engine.activeScene().objectCount() + engine.persistentScene().objectCount();
        most = std::max(most, live);
        if (i == 60 * 60) atOneMinute = live;
      }
      std::vector<double> sorted = ms;
      std::sort(sorted.begin(), sorted.end());
      CharacterBasicController* c = level->mCharacterSpawnController->getCharacterBasicController();
      state.counters["frames"] = static_cast<double>(frames);
      state.counters["frame_ms_median"] = sorted[sorted.size() / 2];
      state.counters["frame_ms_p99"] = sorted[sorted.size() * 99 / 100];
      state.counters["frame_ms_max"] = sorted.back();
      // After the first second, once every model has been built once.
      state.counters["frame_ms_max_after_1s"] = *std::max_element(ms.begin() + std::min<size_t>(60, ms.size()), ms.end());
      state.counters["worst_frame"] = static_cast<double>(std::max_element(ms.begin(), ms.end()) - ms.begin());
      state.counters["objects_max"] = static_cast<double>(most);
      state.counters["objects_1min"] = static_cast<double>(atOneMinute);
      state.counters["objects_end"] = static_cast<double>(engine.activeScene().objectCount());
      state.counters["distance"] = c ? c->transform().position().z : 0.0;
      state.counters["score"] = level->getGameStat().score;
      state.counters["candies"] = level->getGameStat().candyCount;
    }
  }
}
BENCHMARK(BM_TrackTenMinuteRun)->Arg(600)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
