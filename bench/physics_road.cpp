// Cost of the collision layer in one frame of a run: a road of 1,000 colliders (segments,
// obstacles, ramps, a few oncoming cars), 300 candy triggers, one capsule move and the six rays
// the game casts (ground, obstacle height, the bus's four look-ahead rays).

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"

using namespace tw;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kRoadLength = 1000.0f;
constexpr int kSegments = 100;
constexpr int kObstacles = 880;
constexpr int kRamps = 10;
constexpr int kCars = 10;
constexpr int kCandies = 300;

struct Road {
  Engine engine;
  CharacterController* runner = nullptr;
  std::vector<GameObject*> cars;
  LayerMask roadMask = 0, obstacleMask = 0;

  Road() {
    Layers::define(8, "road");
    Layers::define(9, "road_obstracle");
    roadMask = Layers::mask({"road", "road_obstracle"});
    obstacleMask = Layers::mask({"road_obstracle"});
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> along(20.0f, kRoadLength - 20.0f);
    std::uniform_int_distribution<int> side(0, 1);
    Engine::BuildScope scope;
    const float segment = kRoadLength / kSegments;
    for (int i = 0; i < kSegments; ++i) box("road", 8, {0, -0.5f, segment * (i + 0.5f)}, {9, 1, segment});
    // Obstacles and ramps in the side lanes; the middle lane stays open for the runner.
    for (int i = 0; i < kObstacles; ++i) box("obstacle", 9, {side(rng) ? 3.0f : -3.0f, 0.75f, along(rng)}, {2, 1.5f, 1});
    for (int i = 0; i < kRamps; ++i) {
      GameObject* go = GameObject::create("ramp", glm::vec3(side(rng) ? 3.0f : -3.0f, 0.75f, along(rng)));
      go->setLayer(9);
      go->addComponent<ConvexHullCollider>().points = ConvexHullCollider::wedgePoints({2, 1.5f, 4});
    }
    for (int i = 0; i < kCars; ++i) cars.push_back(box("car", 9, {i % 2 ? 3.0f : -3.0f, 1, 60.0f + 40.0f * i}, {2, 2, 4}));
    for (int i = 0; i < kCandies; ++i) {
      GameObject* c = box("candy", 0, {0, 1, 5.0f + 3.0f * i}, glm::vec3(0.4f));
      c->getComponent<BoxCollider>()->isTrigger = true;
    }
    GameObject* go = GameObject::create("character", glm::vec3(0, 0.082f, 0));
    go->setLayer(10);
    runner = &go->addComponent<CharacterController>();
    runner->center = {0, 1, 0};
  }

  // Two seconds of play, as a run has had before anything is measured.
  void warmUp() {
    for (int i = 0; i < 120; ++i) {
      engine.frame(kFrame);
      gameStep();
    }
  }

  GameObject* box(const char* name, int layer, const glm::vec3& at, const glm::vec3& size) {
    GameObject* go = GameObject::create(name, at);
    go->setLayer(layer);
    go->addComponent<BoxCollider>().size = size;
    return go;
  }

  // What the game does with the collision layer in one frame, outside the engine's step.
  void gameStep() {
    for (GameObject* car : cars) car->transform().translate({0, 0, -8.0f * kFrame});
    Transform& t = runner->transform();
    if (t.position().z > kRoadLength - 30.0f) t.setPosition({0, 0.082f, 0});
    benchmark::DoNotOptimize(runner->move({0, 0, 10.0f * kFrame}));
    const glm::vec3 p = t.position();
    RaycastHit hit;
    benchmark::DoNotOptimize(Physics::raycast(p, {0, -1, 0}, hit, 10.0f, roadMask));
    benchmark::DoNotOptimize(Physics::raycast(p + glm::vec3(0, 2, 0.25f), {0, 0, 1}, hit, 2.0f, obstacleMask));
    const glm::vec3 bus = p + glm::vec3(3, 1, 30);
    for (float lane : {0.0f, -6.0f, -3.0f, 0.0f})
      benchmark::DoNotOptimize(Physics::raycast(bus + glm::vec3(lane, 0, 0), {0, 0, 1}, hit, 13.0f, obstacleMask));
  }
};

// The whole frame: the engine's collision step (sync and triggers) plus the game's queries.
void BM_RoadFrame(benchmark::State& state) {
  Road road;
  road.warmUp();
  for (auto _ : state) {
    road.engine.frame(kFrame);
    road.gameStep();
  }
  state.counters["colliders"] =
      static_cast<double>(road.engine.activeScene().system<PhysicsWorld>().colliderCount());
}
BENCHMARK(BM_RoadFrame)->Unit(benchmark::kMicrosecond);

// The step with nothing moving: what following 1,300 still colliders costs.
void BM_RoadStillFrame(benchmark::State& state) {
  Road road;
  road.warmUp();
  for (auto _ : state) road.engine.frame(kFrame);
}
BENCHMARK(BM_RoadStillFrame)->Unit(benchmark::kMicrosecond);

// The capsule move alone, running down the open lane past candies and parked cars.
void BM_RoadCapsuleMove(benchmark::State& state) {
  Road road;
  road.warmUp();
  Transform& t = road.runner->transform();
  for (auto _ : state) {
    if (t.position().z > kRoadLength - 30.0f) t.setPosition({0, 0.082f, 0});
    benchmark::DoNotOptimize(road.runner->move({0.02f, -0.01f, 10.0f * kFrame}));
    road.runner->move({-0.02f, 0, 0});
  }
}
BENCHMARK(BM_RoadCapsuleMove)->Unit(benchmark::kMicrosecond);

// One ray of the bus's look-ahead.
void BM_RoadRaycast(benchmark::State& state) {
  Road road;
  road.warmUp();
  float z = 0.0f;
  for (auto _ : state) {
    z = std::fmod(z + 0.37f, kRoadLength - 50.0f);
    RaycastHit hit;
    benchmark::DoNotOptimize(Physics::raycast({3, 1, z}, {0, 0, 1}, hit, 13.0f, road.obstacleMask));
  }
}
BENCHMARK(BM_RoadRaycast)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
