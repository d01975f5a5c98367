/*
 * Keeps one camera reference shared by all callers; z() goes through main(), so it gets the same
 * validity checks.
 */
#include "src/track/TrackCamera.h"

#include "engine/core/Object.h"

namespace tarnwick {

namespace {
tw::Ref<tw::GameObject> cached;
}

tw::GameObject* TrackCamera::main() {
  tw::GameObject* c = cached.get();
  if (c && !c->isDestroying() && c->activeInHierarchy() && c->compareTag("MainCamera")) return c;
  c = tw::GameObject::findWithTag("MainCamera");
  // A failed search stores null, so the next call searches again.
  cached = c;
  return c;
}

float TrackCamera::z() {
  tw::GameObject* c = main();
  return c ? c->transform().position().z : 0.0f;
}

}  // namespace tarnwick
