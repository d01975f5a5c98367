#pragma once
// The game scene (build index 1): the main camera carrying the run controller, swipe input and
// follow camera; the spawn anchor; the first road; light and fog.

#include "engine/core/Scene.h"

namespace tarnwick {

struct GameSceneOptions {
  // Lets the character go at once and starts the run in RUNNING, for tools and tests and until
  // the start sequence is part of the scene.
  bool releaseAtStart = false;
  // A few obstacles on the first road to run into, for trying the character out.
  bool demoObstacles = false;
};

void buildGameScene(tw::Scene& scene, const GameSceneOptions& options);

// Creates the persistent GameManager from its template unless one exists, as the loader does.
void ensureGameManager();

}  // namespace tarnwick
