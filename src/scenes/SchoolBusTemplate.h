#pragma once
// The yellow school bus of every run, and the start sequence that sends it off: its model, lane
// animations, exhaust and recycler, placed standing in the right-hand lane; the bell.
//
// The bus's origin is its rear end, in the middle of its width, lifted to kSchoolBusEyeHeight:
// its look-ahead rays start there, at a height where vans, cars, wagons, ramps and overhead
// barriers are seen, and a second set runs kSchoolBusLowRayHeight above the road for the low
// barriers beneath it. The model hangs below the origin.
// The bus carries no collider: it never blocks the child or ends a run.

#include "engine/core/Templates.h"
#include "engine/core/Transform.h"

namespace tarnwick {

class GameStartController;
class LevelManager;
class SchoolBusController;

inline constexpr const char* kSchoolBusTemplate = "school_bus";
inline constexpr float kSchoolBusLength = 9.0f;     // units along the road
inline constexpr float kSchoolBusWidth = 2.5f;      // units
inline constexpr float kSchoolBusEyeHeight = 1.3f;  // units above the road of the bus's origin
inline constexpr float kSchoolBusLowRayHeight = 0.4f;  // units above the road of the low rays

// The bus, its animator ("drive", "move_left", "move_right") and the hidden exhaust.
void registerSchoolBusTemplate(tw::Templates& templates);

// Creates the bus (registering its template first if needed) in the right-hand lane of a road
// whose middle lane is at x = 0, its rear `rearZ` units down the road.
SchoolBusController* placeSchoolBus(float rearZ, float laneWidth, tw::Transform* parent = nullptr);

// The start sequence's controller with its bell, wired to the run controller and the bus.
GameStartController* buildStartSequence(LevelManager& level, SchoolBusController* bus);

}  // namespace tarnwick
