#pragma once
// On each garage model: its animations and idle engine hum run only while it is the one showing
// (or sliding in), so the row of models costs nothing but the one in the middle.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tw {
class Animator;
class AudioSource;
}  // namespace tw

namespace tarnwick {

class VehiclesMainMenuAnimationController : public tw::Component {
 public:
  std::vector<tw::Ref<tw::Animator>> vehicleAnimators;
  tw::Ref<tw::AudioSource> vehicleMainMenuIdleAudioSource;  // may be absent (the runner)
  std::string displayName;  // what the garage calls the entry ("Scooter")

  // Enables every machine and starts the hum if it is not playing.
  void showAnimation();
  // Disables every machine and stops the hum if it is playing.
  void pauseAnimation();
};

}  // namespace tarnwick
