#pragma once
// The game scene (build index 1): the main camera carrying the run controller, swipe input and
// follow camera; the spawn anchor; the track (or a plain road); light and fog.

#include "engine/core/Scene.h"
#include "src/achievements/AchievementItem.h"

namespace tarnwick {

struct GameSceneOptions {
  // Lets the character go at once and starts the run in RUNNING, for tools and tests and until
  // the start sequence is part of the scene.
  bool releaseAtStart = false;
  // The generated track: patterns, candies, the endless road with its scenery and fog.
  // Without it the scene has one long plain road, empty or with a few demo obstacles.
  bool track = true;
  // A few obstacles on the plain road to run into, for trying the character out.
  bool demoObstacles = false;
  // The score panel, the banners and the popups of a run (tools may leave them out).
  bool runCanvas = true;
};

void buildGameScene(tw::Scene& scene, const GameSceneOptions& options);

// The authored goals every achievement component is configured with (a stored list replaces
// them when one exists); registerGame fills it, and each component gets a copy of its own.
AchievementsArray& configuredAchievements();

// Adds the Loader, which makes the app's persistent objects (the GameManager and the ads SDK's
// manager) unless they exist; the first object of any scene that can be the app's first.
void addLoader();

}  // namespace tarnwick
