#include "src/track/RecycleMesh.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/track/TrackCamera.h"

namespace tarnwick {

void RecycleMesh::update() {
  float length = meshSizeAlongLength * transform().localScale().y;
  if (transform().position().z + length < TrackCamera::z()) {
    tw::GameObject::destroy(&gameObject());
    tw::Log::info("Recycle segment ");
  }
}

}  // namespace tarnwick
