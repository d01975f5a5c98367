// Cost of a frame of camera shake (noise for every live shake, offset on and off the camera),
// against the same frame without the shaker.

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/services/CameraShaker.h"
#include "engine/services/PerlinNoise.h"

using namespace tw;

namespace {

void BM_ShakeFrame(benchmark::State& state) {
  Engine engine;
  GameObject* camera = GameObject::create("Camera");
  CameraShaker* shaker = state.range(0) >= 0 ? &camera->addComponent<CameraShaker>() : nullptr;
  for (auto _ : state) {
    // Keep range(0) shakes alive: a long fade-out, topped up as they end.
    while (shaker && static_cast<int64_t>(shaker->activeShakes()) < state.range(0))
      shaker->shakeOnce(4.0f, 4.0f, 0.1f, 1000.0f);
    engine.frame(1.0f / 60.0f);
  }
}
BENCHMARK(BM_ShakeFrame)->Arg(-1)->Arg(0)->Arg(1)->Arg(8);

void BM_PerlinNoise(benchmark::State& state) {
  float x = 0.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PerlinNoise::noise(x, 0.5f * x));
    x += 0.013f;
  }
}
BENCHMARK(BM_PerlinNoise);

}  // namespace

BENCHMARK_MAIN();
