#pragma once
// Decides, for each pattern the generator lays, whether it gets candies and whose formation is
// shown. Candies come in bursts: one formation, then a random stretch of road with none. A
// formation on a high obstacle shows only when a ramp leads onto it in the same lane; once a
// ramp's formation is chosen, everything behind it in its lane shows its formation too.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/RandomStream.h"
#include "engine/math/AnimationCurve.h"
#include "src/track/ObstracleController.h"

namespace tarnwick {

class CandyController : public tw::Component {
 public:
  int32_t minumumCandyRenderDistance = 30;  // units of road after a formation with no candies
  int32_t maximumCandyRenderDistance = 50;
  // u in [0, 1] -> weight between the two distances.
  tw::AnimationCurve mCandyDistanceRandomWeightCurve = tw::AnimationCurve::linear(0.0f, 0.0f, 1.0f, 1.0f);
  float startRenderingCandyAfterZDistance = 100.0f;  // world Z before which a run shows no candies

  // Set: the choice of formation and the stretch after it come from this stream (the
  // generator's) instead of tw::Random.
  std::shared_ptr<tw::RandomStream> trackRandom;
  float NextCandyRenderedZPos() const { return nextCandyRenderedZPos; }

  void awake() override;
  void showCandy(const ObstracleController::ObstracleTable& table);

 private:
  float nextCandyRenderedZPos = 0.0f;  // world Z from which the next formation may show
};

}  // namespace tarnwick
