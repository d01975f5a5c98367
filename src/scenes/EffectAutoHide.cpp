#include "src/scenes/EffectAutoHide.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

namespace tarnwick {

void EffectAutoHide::onEnable() {
  elapsed_ = 0.0f;
  for (tw::ParticleSystem* ps : gameObject().getComponentsInChildren<tw::ParticleSystem>())
    if (!waitForStop || !ps->isPlaying()) ps->play();
}

void EffectAutoHide::update() {
  elapsed_ += tw::Time::deltaTime();
  if (elapsed_ < minimumTime) return;
  for (tw::ParticleSystem* ps : gameObject().getComponentsInChildren<tw::ParticleSystem>()) {
    if (ps->aliveCount() > 0) return;
    if (ps->isPlaying() && (waitForStop || ps->settings.looping)) return;
  }
  if (destroyWhenDone) tw::GameObject::destroy(&gameObject());
  else gameObject().setActive(false);
}

}  // namespace tarnwick
