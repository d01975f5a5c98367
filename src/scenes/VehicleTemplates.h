#pragma once
// The five vehicles, each with the child riding it: the templates spawned for a run (capsule,
// controller, machines, effects, engine sound) and the garage's models of the same vehicles.

#include "engine/core/Templates.h"
#include "src/scenes/RunnerTemplate.h"

namespace tarnwick {

inline constexpr const char* kOneWheelTemplate = "one_wheel";
inline constexpr const char* kScooterTemplate = "scooter";
inline constexpr const char* kSkateboardTemplate = "skateboard";
inline constexpr const char* kAeroplaneTemplate = "aeroplane";
inline constexpr const char* kCarTemplate = "car";
inline constexpr const char* kOneWheelMenuTemplate = "one_wheel_menu";
inline constexpr const char* kScooterMenuTemplate = "scooter_menu";
inline constexpr const char* kSkateboardMenuTemplate = "skateboard_menu";
inline constexpr const char* kAeroplaneMenuTemplate = "aeroplane_menu";
inline constexpr const char* kCarMenuTemplate = "car_menu";

// Engine hum pitch per vehicle: a buzzing moped, a droning propeller, a deep little car.
inline constexpr float kScooterEnginePitch = 1.6f;
inline constexpr float kAeroplaneEnginePitch = 1.25f;
inline constexpr float kCarEnginePitch = 0.85f;

// The vehicles ride on the runner's tuning: same speeds, lanes, jump and capsule, so every
// obstacle pattern the runner can pass, they can too.
void registerVehicleTemplates(tw::Templates& templates, const RunnerTuning& tuning = {});

}  // namespace tarnwick
