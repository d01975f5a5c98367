#pragma once
// Steps the scene's live animators in FramePhase::Animation, each on its own clock, after every
// lateUpdate and before rendering; clip events fire from here.

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace tw {

class Animator;

class AnimationSystem : public SceneSystem {
 public:
  explicit AnimationSystem(Scene& scene) : SceneSystem(scene) {}
  void onPhase(FramePhase phase) override;

 private:
  std::vector<Ref<Animator>> batch_;
};

}  // namespace tw
