#pragma once
// On the fog bank template: starts the bank's particles once the camera comes within
// playParticleSystemWhenDistanceToCamera, so distant banks cost nothing until they matter.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tw {
class ParticleSystem;
}

namespace tarnwick {

class FogEffectStart : public tw::Component {
 public:
  float playParticleSystemWhenDistanceToCamera = 200.0f;  // units ahead of the camera
  tw::Ref<tw::ParticleSystem> volumerricFogParticle;

  void update() override;
};

}  // namespace tarnwick
