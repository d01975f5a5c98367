#pragma once
// Asset behaviour of the school bus: turns its axles with the distance the bus rolls, so the
// wheels stand still while it waits for the child.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace tarnwick {

class SchoolBusWheels : public tw::Component {
 public:
  std::vector<tw::Transform*> axles;  // descendants of this object, spun about their x axis
  float wheelRadius = 0.5f;           // units

  void update() override;

 private:
  float angle_ = 0.0f;  // degrees
  float lastZ_ = 0.0f;
  bool started_ = false;
};

}  // namespace tarnwick
