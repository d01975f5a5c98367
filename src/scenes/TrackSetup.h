#pragma once
// Builds the track into the game scene: the obstacle generator with the pattern library, the
// candy placement, the endless road with its scenery, the fog banks and the difficulty ramp,
// all wired to the scene's run controller.
//
// Call from the game scene's builder after the main camera object (tagged "MainCamera", carrying
// the LevelManager with its mObstracleTransform) exists:
//   buildTrack(scene);
// The road it lays replaces any plain floor, so the scene should not build one of its own.

#include "engine/core/Scene.h"

namespace tarnwick {

void buildTrack(tw::Scene& scene);

}  // namespace tarnwick
