/*
 * Registers the four collision layers by index and name, so name-based ray casts and masks
 * resolve.
 */
#include "src/game/GameLayers.h"

namespace tarnwick {

void defineGameLayers() {
  tw::Layers::define(kLayerRoad, kRoadLayerName);
  tw::Layers::define(kLayerRoadObstracle, kRoadObstracleLayerName);
  tw::Layers::define(kLayerCharacter, "character");
  tw::Layers::define(kLayerPickup, "pickup");
}

}  // namespace tarnwick
