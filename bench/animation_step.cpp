// Cost of stepping animators: popup-like controllers (bool transitions, alpha and scale tracks)
// and looping character-like clips with events, as a scene has them.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/animation/AnimationEvents.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace tw;

namespace {

// Counts "onStep" clip events; each runner gets its own, so event delivery is part of the measured
// step.
struct StepListener : Component {
  int steps = 0;
  void onStep() { ++steps; }
};

std::shared_ptr<AnimatorController> runnerController() {
  auto run = std::make_shared<AnimationClip>("running", 0.6f, true);
  for (const char* limb : {"legL", "legR", "armL", "armR"}) {
    // The first and last keys are both -30, so the swing joins up when the 0.6 s clip wraps round.
    run->addTrack(limb, TrackProperty::RotationX, AnimationCurve({{0, -30, 0, 0}, {0.3f, 30, 0, 0}, {0.6f, -30, 0, 0}}));
  }
  run->addTrack("", TrackProperty::PositionY, AnimationCurve({{0, 0, 0, 0}, {0.15f, 0.1f, 0, 0}, {0.3f, 0, 0, 0}}));
  run->addEvent(0.0f, "onStep");
  run->addEvent(0.3f, "onStep");
  auto jump = std::make_shared<AnimationClip>("jump", 0.8f);
  jump->addTrack("", TrackProperty::PositionY, AnimationCurve::easeInOut(0, 0, 0.8f, 0));
  auto c = std::make_shared<AnimatorController>();
  c->addFloat("speed_running", 1);
  c->addBool("jumping");
  c->addState("running", run).speedParameter = "speed_running";
  c->addState("jump", jump);
  c->addBoolTransition("", "jump", "jumping", true, 0.1f);
  // The way back has no bool condition: it goes by exit time, so clearing "jumping" is not what
  // ends a jump.
  AnimatorTransition& back = c->addTransition("jump", "running");
  back.hasExitTime = true;
  back.duration = 0.1f;
  return c;
}

void BM_AnimatorStep(benchmark::State& state) {
  Engine engine;
  // The name must match the string given to addEvent in runnerController.
  AnimationEvents::add<StepListener>("onStep", &StepListener::onStep);
  auto controller = runnerController();
  std::vector<Animator*> animators;
  for (int i = 0; i < state.range(0); ++i) {
    GameObject* go = GameObject::create("runner");
    // The children carry the limb names that the rotation tracks use as their targets.
    for (const char* limb : {"legL", "legR", "armL", "armR"}) GameObject::create(limb, &go->transform());
    go->addComponent<StepListener>();
    animators.push_back(&go->addComponent<Animator>(controller));
  }
  int frame = 0;
  for (auto _ : state) {
    // 90 frames at 1/60 s is 1.5 s, longer than the 0.8 s jump. The bool turns true at frame 90
    // and false at 180, so a jump starts every 180 frames.
    if (++frame % 90 == 0)
      for (Animator* a : animators) a->setBool("jumping", !a->getBool("jumping"));
    // Animators are stepped directly rather than through engine.frame(), which keeps the rest of
    // the frame out of the timing.
    for (Animator* a : animators) a->step(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorStep)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
