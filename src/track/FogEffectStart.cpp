/*
 * Polls the bank's Z distance to the camera on each update and plays the particles below the
 * threshold; a system that stops there is played again.
 */
#include "src/track/FogEffectStart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "src/track/TrackCamera.h"

namespace tarnwick {

void FogEffectStart::update() {
  if (!volumerricFogParticle) return;
  if (transform().position().z - TrackCamera::z() < playParticleSystemWhenDistanceToCamera &&
      !volumerricFogParticle->isPlaying()) {
    volumerricFogParticle->play();
    tw::Log::info("Play volumetric fog");
  }
}

}  // namespace tarnwick
