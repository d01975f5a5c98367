#pragma once
// Asset behaviour of one-shot effects: plays its particles whenever its object is switched on
// and switches the object off (or removes it) once they have died down, so the game can simply
// switch the effect on again next time.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tw {
class ParticleSystem;
}

namespace tarnwick {

class EffectAutoHide : public tw::Component {
 public:
  float minimumTime = 0.3f;      // s the object stays on at least
  bool waitForStop = false;      // keep on until the game stops the particles (slide dust)
  bool destroyWhenDone = false;  // placed copies (the hammer smash) remove themselves

  void onEnable() override;
  void update() override;

 private:
  float elapsed_ = 0.0f;
  // Gathered when switched on, so the wait does not search the subtree every frame.
  std::vector<tw::Ref<tw::ParticleSystem>> particles_;
};

}  // namespace tarnwick
