/*
 * Derives the hum's volume and pitch and the axles' spin from one measure: the change in world z
 * since the previous update.
 */
#include "src/scenes/SchoolBusWheels.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

namespace tarnwick {

void SchoolBusWheels::update() {
  const float z = transform().position().z;
  // Makes the first roll zero, so the starting position isn't taken for distance travelled.
  if (!started_) {
    lastZ_ = z;
    started_ = true;
  }
  const float rolled = z - lastZ_;
  lastZ_ = z;

  if (tw::AudioSource* hum = engineHum.get()) {
    const float dt = tw::Time::deltaTime();
    // Moving backwards clamps to 0, the idle sound.
    const float pace = dt > 0.0f && fullSpeed > 0.0f ? std::clamp(rolled / dt / fullSpeed, 0.0f, 1.0f) : 0.0f;
    // Idling, not silent, while it waits; nothing at all while the game stands still.
    hum->volume = dt > 0.0f ? humVolume * (0.3f + 0.7f * pace) : 0.0f;
    hum->pitch = 0.8f + 0.4f * pace;
  }

  if (rolled == 0.0f || wheelRadius <= 0.0f) return;
  // Arc over radius gives radians, then degrees: 0.1 units on a 0.5 wheel adds about 11.5.
  angle_ = std::fmod(angle_ + rolled / wheelRadius * 57.29578f, 360.0f);
  for (tw::Transform* axle : axles) axle->setLocalEulerAngles({angle_, 0.0f, 0.0f});
}

}  // namespace tarnwick
