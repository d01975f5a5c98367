#pragma once
// The main camera object (tagged "MainCamera"), which every track component measures its
// distance against. Many objects ask every frame, so the answer is cached and looked up again
// only when the cached object is gone, inactive or no longer tagged.

#include "engine/core/GameObject.h"

namespace tarnwick {

class TrackCamera {
 public:
  static tw::GameObject* main();
  // World Z of the main camera; 0 when there is none.
  static float z();
};

}  // namespace tarnwick
