#pragma once
// Asset behaviour of the school bus's running gear: turns its axles with the distance the bus
// rolls and lets the engine's hum follow its speed, so the bus falls quiet and its wheels stand
// still while it waits for the child (or the game is paused).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace tw {
class AudioSource;
}

namespace tarnwick {

class SchoolBusWheels : public tw::Component {
 public:
  std::vector<tw::Transform*> axles;  // descendants of this object, spun about their x axis
  float wheelRadius = 0.5f;           // units
  tw::Ref<tw::AudioSource> engineHum;  // optional, looping
  float humVolume = 0.12f;            // at full speed
  float fullSpeed = 6.0f;             // units/s

  void update() override;

 private:
  float angle_ = 0.0f;  // degrees
  float lastZ_ = 0.0f;
  bool started_ = false;
};

}  // namespace tarnwick
