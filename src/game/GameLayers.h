#pragma once
// The game's collision layers and the lane geometry that the character and the obstacle
// generator must agree on.

#include "engine/core/Layers.h"

namespace tarnwick {

// Layer indices; names are what ray casts and masks are built from.
inline constexpr int kLayerRoad = 8;            // "road": the surface the character runs on
inline constexpr int kLayerRoadObstracle = 9;   // "road_obstracle": everything that can be hit
inline constexpr int kLayerCharacter = 10;      // "character": the player's capsule
inline constexpr int kLayerPickup = 11;         // "pickup": candies, power-ups, tutorial triggers

inline constexpr const char* kRoadLayerName = "road";
inline constexpr const char* kRoadObstracleLayerName = "road_obstracle";

// Names every layer above; safe to call more than once.
void defineGameLayers();

// Distance between neighbouring lane centres (units). The character's shiftPositioXOnEachSwipe
// and the generator's obstracleXPositionShift are both set from this one value, so obstacles
// stand on the lanes the character runs in.
inline constexpr float kLaneWidth = 3.0f;

}  // namespace tarnwick
