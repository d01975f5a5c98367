/*
 * Rotation accumulates frame by frame, while height is recomputed from the Y that start()
 * recorded, so the bob does not drift.
 */
#include "src/track/PickupSpin.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace tarnwick {

void PickupSpin::start() { restY_ = transform().localPosition().y; }

void PickupSpin::update() {
  float dt = tw::Time::deltaTime();
  phase_ += dt;
  tw::Transform& t = transform();
  t.setLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(degreesPerSecond * dt), glm::vec3(0, 1, 0)));
  glm::vec3 p = t.localPosition();
  // At 1.2 cycles per second, one full bob takes about 0.83 s.
  p.y = restY_ + bobHeight * std::sin(phase_ * bobPerSecond * 6.2831853f);
  t.setLocalPosition(p);
}

}  // namespace tarnwick
