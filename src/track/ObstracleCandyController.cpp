/*
 * Lays a line, an arc and a second line of candies along Z, centred near the obstacle, and later
 * switches them on one at a time. generateCandy fills candyArray through createCandy; enableCandy
 * then starts a chain of delayed revealNext calls that walks the array in the same order through
 * candyIndex.
 */
#include "src/track/ObstracleCandyController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace tarnwick {

glm::vec3 ObstracleCandyController::calculateQuadraticBezierPoint(float t, const glm::vec3& p0, const glm::vec3& p1,
                                                                  const glm::vec3& p2) {
  float u = 1.0f - t;
  return u * u * p0 + 2.0f * u * t * p1 + t * t * p2;
}

tw::GameObject* ObstracleCandyController::createCandy(const glm::vec3& worldPosition) {
  // Without a holder the candies hang directly under the obstacle, where generateCandy's clean-up
  // loop does not look for them.
  tw::Transform* parent = candyTransform ? &candyTransform->transform() : &transform();
  tw::GameObject* candy = tw::Engine::instance().templates().instantiate(candyPrefab, parent);
  if (!candy) return nullptr;
  candy->transform().setPosition(worldPosition);
  candyArray.emplace_back(candy);
  return candy;
}

void ObstracleCandyController::generateCandy() {
  candyArray.clear();
  // Destroy the previous formation now, not at the end of the frame: the template is being
  // built and its copy must not carry both.
  if (candyTransform) {
    tw::Transform& holder = candyTransform->transform();
    while (holder.childCount() > 0) {
      tw::GameObject& old = holder.child(holder.childCount() - 1)->gameObject();
      tw::GameObject::destroy(&old);
      old.setActive(false);  // gone from triggers and drawing until the end of the frame removes it
      // Detaching lowers childCount, which is what ends this loop.
      old.transform().setParent(nullptr, true);
    }
  }

  glm::vec3 o = transform().position();
  float d = distanceBetweenCandy;
  // With the defaults m is 10 - 2 - 2 = 6 and h is 3, so the arc spans Z -3 to 3 in steps of 1. An
  // odd m such as 7 also gives h = 3, and its steps shrink to 6/7.
  int m = std::max(0, candyCount - leadingCandyCount - trailingCandyCount);
  int h = m / 2;
  glm::vec3 p0 = o + glm::vec3(0.0f, bezierStartLift, -static_cast<float>(h) * d);
  glm::vec3 p2 = o + glm::vec3(0.0f, bezierStartLift, static_cast<float>(h) * d);
  glm::vec3 p1 = o + glm::vec3(0.0f, heightMiddleCandy, 0.0f);
  // Cancels the lift already in p0 and p2, leaving the lines at offsetFromGround.
  glm::vec3 drop(0.0f, -bezierStartLift + offsetFromGround, 0.0f);

  for (int i = 1; i <= leadingCandyCount; ++i) {
    createCandy(p0 + drop + glm::vec3(0.0f, 0.0f, -static_cast<float>(i) * d));
    tw::Log::info(p0);
  }
  // t stops at (m - 1) / m, because the first trailing candy takes p2's Z.
  for (int i = 0; i < m; ++i)
    createCandy(calculateQuadraticBezierPoint(static_cast<float>(i) / static_cast<float>(m), p0, p1, p2));
  for (int i = 0; i < trailingCandyCount; ++i)
    createCandy(p2 + drop + glm::vec3(0.0f, 0.0f, static_cast<float>(i) * d));
}

void ObstracleCandyController::enableCandy() {
  revealing_ = true;
  delayAction(kRevealInterval, [this] { revealNext(); });
}

void ObstracleCandyController::revealNext() {
  if (candyIndex < static_cast<int32_t>(candyArray.size())) {
    // A candy already collected or removed is skipped over, not waited for.
    if (tw::GameObject* candy = candyArray[static_cast<size_t>(candyIndex)].get()) candy->setActive(true);
    ++candyIndex;
  }
  // Tested again after the step, so revealing_ clears in the call that shows the last candy.
  if (candyIndex < static_cast<int32_t>(candyArray.size())) {
    delayAction(kRevealInterval, [this] { revealNext(); });
  } else {
    revealing_ = false;
  }
}

}  // namespace tarnwick
