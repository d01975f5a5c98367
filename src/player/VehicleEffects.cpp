/*
 * Puts a vehicle's crash look and its engine sound on or off, testing each handle first and
 * touching an active flag or a sound only when it differs from the state asked for.
 */
#include "src/player/VehicleEffects.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace tarnwick::vehicle {

namespace {

void setActive(const tw::Ref<tw::GameObject>& object, bool active) {
  if (tw::GameObject* o = object.get(); o && o->activeSelf() != active) o->setActive(active);
}

}  // namespace

void setCrashLook(const tw::Ref<tw::MeshRenderer>& body, const tw::Ref<tw::GameObject>& smoke, bool on) {
  // Body and smoke are handled apart, so a vehicle with only one of them still changes that one.
  if (tw::MeshRenderer* r = body.get()) r->instanceMaterial().setFloat("_EmissionFactor", on ? 1.0f : 0.0f);
  setActive(smoke, on);
}

// Logged only when the sound changes: the rule runs every frame.
void startIdleSound(const tw::Ref<tw::AudioSource>& idle) {
  tw::AudioSource* s = idle.get();
  if (!s || s->isPlaying()) return;
  s->play();
  tw::Log::info("Play idle audio");
}

void stopIdleSound(const tw::Ref<tw::AudioSource>& idle) {
  tw::AudioSource* s = idle.get();
  if (!s || !s->isPlaying()) return;
  s->stop();
  tw::Log::info("Stop idle audio");
}

}  // namespace tarnwick::vehicle
