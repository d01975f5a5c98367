/*
 * Starts the particles under an effect when its object is switched on, then checks them each frame
 * until they have died down and switches the object off or destroys it.
 */
#include "src/scenes/EffectAutoHide.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

namespace tarnwick {

void EffectAutoHide::onEnable() {
  elapsed_ = 0.0f;
  particles_.clear();
  for (tw::ParticleSystem* ps : gameObject().getComponentsInChildren<tw::ParticleSystem>()) {
    particles_.emplace_back(ps);
    // With waitForStop, a system the game has already started is left running and not restarted.
    if (!waitForStop || !ps->isPlaying()) ps->play();
  }
}

void EffectAutoHide::update() {
  elapsed_ += tw::Time::deltaTime();
  if (elapsed_ < minimumTime) return;
  for (const tw::Ref<tw::ParticleSystem>& ref : particles_) {
    const tw::ParticleSystem* ps = ref.get();
    if (!ps || !ps->isActiveAndEnabled()) continue;  // a part removed or switched off waits for nothing
    if (ps->aliveCount() > 0) return;
    // A one-shot system with nothing alive holds nothing up, even if its duration has not run out.
    if (ps->isPlaying() && (waitForStop || ps->settings.looping)) return;
  }
  if (destroyWhenDone) tw::GameObject::destroy(&gameObject());
  else gameObject().setActive(false);
}

}  // namespace tarnwick
