/*
 * Switches a model's animators and its idle sound on or off together, skipping references that are
 * empty.
 */
#include "src/garage/VehiclesMainMenuAnimationController.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"

namespace tarnwick {

void VehiclesMainMenuAnimationController::showAnimation() {
  for (const tw::Ref<tw::Animator>& a : vehicleAnimators)
    if (tw::Animator* animator = a.get()) animator->setEnabled(true);
  // The garage calls this when a model starts to slide in and again when it arrives; the playing
  // test keeps the second call from restarting the sound.
  if (tw::AudioSource* s = vehicleMainMenuIdleAudioSource.get(); s && !s->isPlaying()) s->play();
}

void VehiclesMainMenuAnimationController::pauseAnimation() {
  for (const tw::Ref<tw::Animator>& a : vehicleAnimators)
    if (tw::Animator* animator = a.get()) animator->setEnabled(false);
  if (tw::AudioSource* s = vehicleMainMenuIdleAudioSource.get(); s && s->isPlaying()) s->stop();
}

}  // namespace tarnwick
