/*
 * Steps the shared game clock once per frame, keeping scaled and unscaled time side by side.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace tw {

void Time::advance(float unscaledDt) {
  // A 2 s stall counts as 1/3 s, on the unscaled clock too.
  float dt = std::clamp(unscaledDt, 0.0f, kMaximumDeltaTime);
  unscaledDeltaTime_ = dt;
  unscaledTime_ += dt;
  deltaTime_ = dt * timeScale_;
  time_ += deltaTime_;
  ++frameCount_;
}

void Time::reset() {
  deltaTime_ = 0.0f;
  time_ = 0.0;
  unscaledDeltaTime_ = 0.0f;
  unscaledTime_ = 0.0;
  timeScale_ = 1.0f;
  frameCount_ = 0;
}

}  // namespace tw
