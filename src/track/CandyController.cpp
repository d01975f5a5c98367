/*
 * Walks a pattern's rows in order, gathers the formations allowed in each, enables one picked at
 * random and then moves the next allowed Z forward by a random gap. Without a ramp the walk ends
 * at the first row that yields a formation; after a ramp it continues down that lane only.
 */
#include "src/track/CandyController.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/math/MathUtil.h"
#include "src/track/ObstracleCandyController.h"

namespace tarnwick {

namespace {
constexpr const char* kTruckRampTag = "truck_ramp";
constexpr const char* kHighObstracleTag = "high_obstracle_required_ramp";
}  // namespace

void CandyController::awake() { nextCandyRenderedZPos = startRenderingCandyAfterZDistance; }

void CandyController::showCandy(const ObstracleController::ObstracleTable& table) {
  bool rampFound = false;
  int rampLane = 0;
  bool shown = false;
  for (const auto& row : table) {
    std::vector<ObstracleCandyController*> candidates;
    for (int k = 0; k < 3; ++k) {
      if (rampFound && k != rampLane) continue;
      tw::GameObject* obj = row[static_cast<size_t>(k)];
      if (!obj) continue;
      // Anything before the next allowed point ends the call: the burst spacing holds.
      if (obj->transform().position().z < nextCandyRenderedZPos) return;
      auto* formation = obj->getComponent<ObstracleCandyController>();
      if (!formation) continue;
      if (obj->compareTag(kTruckRampTag)) {
        // Replaces candidates already gathered from lower lanes, so the ramp is certain to be the
        // pick.
        candidates.assign(1, formation);
        rampFound = true;
        rampLane = k;
        break;
      }
      if (obj->compareTag(kHighObstracleTag) && !rampFound) continue;
      candidates.push_back(formation);
    }
    if (!candidates.empty()) {
      const int count = static_cast<int>(candidates.size());
      const int pick = trackRandom ? trackRandom->range(0, count) : tw::Random::range(0, count);
      candidates[static_cast<size_t>(pick)]->enableCandy();
      tw::Log::info("show candy ", nextCandyRenderedZPos);
      shown = true;
      if (!rampFound) break;
    }
  }
  if (!shown) return;
  const float u = trackRandom ? trackRandom->range(0.0f, 1.0f) : tw::Random::range(0.0f, 1.0f);
  float w = tw::clamp01(mCandyDistanceRandomWeightCurve.evaluate(u));
  // With distances 30 and 50, a weight of 0.25 adds 30 + 20 * 0.25 = 35. The gap is added to the
  // old threshold, not to the Z of the formation shown.
  nextCandyRenderedZPos += static_cast<float>(minumumCandyRenderDistance) +
                           static_cast<float>(maximumCandyRenderDistance - minumumCandyRenderDistance) * w;
}

}  // namespace tarnwick
