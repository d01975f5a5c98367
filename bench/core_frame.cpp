// One engine frame over many live objects, each with one component that updates: the cost the
// frame loop itself adds before any game work.

#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {

class Spinner : public tw::Component {
 public:
  void update() override {
    angle_ += 90.0f * tw::Time::deltaTime();
    transform().setLocalEulerAngles({0.0f, angle_, 0.0f});
  }

 private:
  float angle_ = 0.0f;
};

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
  tw::Engine engine;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    tw::GameObject* go = tw::GameObject::create("spinner", glm::vec3(i % 100, 0.0f, i / 100));
    go->addComponent<Spinner>();
  }
  engine.frame(1.0f / 60.0f);  // awake and start are not part of the steady frame
  for (auto _ : state) engine.frame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Objects with a repeating timer each, due every frame: the scheduler's share of a frame.
void BM_FrameWithDueTimers(benchmark::State& state) {
  tw::Engine engine;
  const int count = static_cast<int>(state.range(0));
  int runs = 0;
  for (int i = 0; i < count; ++i) {
    tw::GameObject* go = tw::GameObject::create("ticker");
    auto& c = go->addComponent<Spinner>();
    // Captures larger than a pointer pair, as the game's lambdas often are.
    c.repeatAction(1.0f / 120.0f, [&runs, i, a = 1.0, b = 2.0] { runs += i + static_cast<int>(a + b); });
  }
  engine.frame(1.0f / 60.0f);
  for (auto _ : state) engine.frame(1.0f / 60.0f);
  benchmark::DoNotOptimize(runs);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithDueTimers)->Arg(200)->Unit(benchmark::kMicrosecond);

// One game log line while a test's capture listens, as every harnessed test frame writes several.
void BM_LogLineWithCapture(benchmark::State& state) {
  tw::Log::setConsoleEnabled(false);
  tw::LogCapture capture;
  for (auto _ : state) {
    tw::Log::info("Update pitch : ", 1.25f);
    if (capture.lines().size() > 4096) capture.clear();
  }
  tw::Log::setConsoleEnabled(true);
}
BENCHMARK(BM_LogLineWithCapture);

}  // namespace

BENCHMARK_MAIN();
