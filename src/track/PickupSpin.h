#pragma once
// Turns a pickup's model about its vertical axis and lets it bob, so candies and power-ups catch
// the eye. Game time: it stands still with the game.

#include "engine/core/Component.h"

namespace tarnwick {

class PickupSpin : public tw::Component {
 public:
  float degreesPerSecond = 140.0f;
  float bobHeight = 0.12f;  // units up and down around the model's resting height
  float bobPerSecond = 1.2f;  // bob cycles per second

  void start() override;
  void update() override;

 private:
  float restY_ = 0.0f;
  float phase_ = 0.0f;  // s of bobbing so far
};

}  // namespace tarnwick
