#pragma once
// Pulls a candy to the character while the magnet is in force. The magnet only starts a flight;
// a flight under way finishes even after the magnet ends. The candy moves on the straight line
// from where the flight began to where the character is this frame, so it homes in.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"

namespace tarnwick {

class LevelManager;

class magnetAttractCandyController : public tw::Component {
 public:
  // Seconds since the flight began -> fraction of the way covered; past 1 the flight ends.
  tw::AnimationCurve curveMotion = tw::AnimationCurve::easeInOut(0.0f, 0.0f, 0.35f, 1.05f);
  float distanceToAttract = 5.0f;  // units between candy and character that start a flight

  bool DoAttract() const { return doAttract; }
  void DoAttract(bool attract) { doAttract = attract; }

  void startAttractEffect(tw::GameObject* target);
  void update() override;

 private:
  float elapsedTime = 0.0f;  // game s since the flight began
  bool doAttract = false;
  tw::Ref<tw::GameObject> targetObject;
  glm::vec3 start{0.0f};
  tw::Ref<LevelManager> mLevelManager;
};

}  // namespace tarnwick
