#pragma once
// Drops a bank of fog every renderFogAfetrIntercalDistance along the road ahead of the camera,
// at most one bank per frame. Banks stay where they are; the scene removes them when it ends.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace tarnwick {

class FogEffectController : public tw::Component {
 public:
  float renderFogAfetrIntercalDistance = 100.0f;  // units between banks
  std::string volumetricFogPrefab;                // the fog bank template
  tw::Ref<tw::GameObject> fogTransform;           // parent of the banks

  float LastRenderedFogZPos() const { return lastRenderedFogZPos; }

  void update() override;

 private:
  float lastRenderedFogZPos = 0.0f;  // Z of the newest bank
};

}  // namespace tarnwick
