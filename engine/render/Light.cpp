/*
 * Registers lights while they are enabled so that main() can search them; the destructor
 * unregisters too, covering a light destroyed without onDisable. Registry order decides which live
 * light wins.
 */
#include "engine/render/Light.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/RenderRegistry.h"

namespace tw {

Light::~Light() { RenderRegistry<Light>::remove(slot_); }
void Light::onEnable() { RenderRegistry<Light>::add(this, slot_); }
void Light::onDisable() { RenderRegistry<Light>::remove(slot_); }

Light* Light::main() {
  for (Light* l : RenderRegistry<Light>::all())
    if (l->isActiveAndEnabled() && !l->isGoingAway()) return l;
  return nullptr;
}

glm::vec3 Light::direction() const { return glm::normalize(transform().forward()); }

}  // namespace tw
