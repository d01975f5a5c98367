#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"

namespace tw {

void AnimationSystem::onPhase(FramePhase phase) {
  if (phase != FramePhase::Animation) return;
  // Events may create or destroy animators, so step a snapshot.
  batch_.clear();
  for (Animator* a : Animator::all()) batch_.emplace_back(a);
  for (const Ref<Animator>& ref : batch_) {
    Animator* a = ref.get();
    if (!a || !a->isActiveAndEnabled() || a->isGoingAway()) continue;
    Scene& home = a->gameObject().scene();
    if (&home != &scene()) {
      home.system<AnimationSystem>();  // moved scenes (kept across loads): its new scene steps it
      continue;
    }
    a->step(a->clockDelta());
  }
}

}  // namespace tw
