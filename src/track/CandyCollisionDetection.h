#pragma once
// Reports a candy to the run controller when the character touches it. Anything else entering
// the candy's trigger (an obstacle, a power-up) leaves it where it is.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tarnwick {

class LevelManager;

class CandyCollisionDetection : public tw::Component {
 public:
  void onTriggerEnter(tw::Collider& other) override;

 private:
  tw::Ref<LevelManager> mLevelManager;  // found on the main camera at the first contact
};

}  // namespace tarnwick
