#pragma once
// The candy formation an obstacle template carries: a line on the ground leading up to the
// obstacle, an arc over it and a line leading away. Built once when the template is built
// (generateCandy), stored hidden, and revealed one candy every 0.1 s when the candy placement
// chooses this obstacle.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace tarnwick {

class ObstracleCandyController : public tw::Component {
 public:
  static constexpr float kRevealInterval = 0.1f;  // game s between two candies appearing

  std::vector<tw::Ref<tw::GameObject>> candyArray;  // leading line, arc, trailing line
  float distanceBetweenCandy = 1.0f;  // units along Z
  int32_t candyCount = 10;            // candies in the whole formation
  float offsetFromGround = 0.5f;      // units: height of the two lines above the obstacle's origin
  float heightMiddleCandy = 1.0f;     // units: height of the arc's control point
  float bezierStartLift = 0.5f;       // units: height of the arc's end points
  int32_t leadingCandyCount = 2;
  int32_t trailingCandyCount = 2;
  std::string candyPrefab;               // candy pickup template
  tw::Ref<tw::GameObject> candyTransform;  // parent of the candies, a child of the obstacle

  // Authoring step: replaces any earlier formation with a new one, laid along the world axes.
  void generateCandy();
  // Starts revealing the formation from candyIndex.
  void enableCandy();
  static glm::vec3 calculateQuadraticBezierPoint(float t, const glm::vec3& p0, const glm::vec3& p1,
                                                 const glm::vec3& p2);

  bool isRevealing() const { return revealing_; }

 private:
  void revealNext();
  tw::GameObject* createCandy(const glm::vec3& worldPosition);

  int32_t candyIndex = 0;  // position in candyArray at which the reveal goes on
  bool revealing_ = false;
};

}  // namespace tarnwick
