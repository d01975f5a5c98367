#include "src/track/FogEffectController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "src/track/TrackCamera.h"

namespace tarnwick {

void FogEffectController::update() {
  if (!(renderFogAfetrIntercalDistance > lastRenderedFogZPos - TrackCamera::z())) return;
  tw::Transform* parent = fogTransform ? &fogTransform->transform() : nullptr;
  tw::Engine::BuildScope placing;  // its components wake where the bank stands
  tw::GameObject* bank = tw::Engine::instance().templates().instantiate(volumetricFogPrefab, parent);
  float z = lastRenderedFogZPos + renderFogAfetrIntercalDistance;
  // A missing template still advances, so the test does not retry every frame.
  lastRenderedFogZPos = z;
  if (!bank) return;
  glm::vec3 p = bank->transform().position();
  bank->transform().setPosition({p.x, p.y, z});
  tw::Log::info("Render new fog bank at ", z);
}

}  // namespace tarnwick
