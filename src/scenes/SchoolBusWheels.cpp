#include "src/scenes/SchoolBusWheels.h"

#include <cmath>

namespace tarnwick {

void SchoolBusWheels::update() {
  const float z = transform().position().z;
  if (!started_) {
    lastZ_ = z;
    started_ = true;
  }
  const float rolled = z - lastZ_;
  lastZ_ = z;
  if (rolled == 0.0f || wheelRadius <= 0.0f) return;
  angle_ = std::fmod(angle_ + rolled / wheelRadius * 57.29578f, 360.0f);
  for (tw::Transform* axle : axles) axle->setLocalEulerAngles({angle_, 0.0f, 0.0f});
}

}  // namespace tarnwick
