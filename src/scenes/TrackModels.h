#pragma once
// The track's models, built once from primitives and shared by every copy. Each obstacle model
// has its origin at its near end on the road (it spans Z 0 to its length); road segments are
// centred on their origin. Meshes are returned lengthwise along their own Y axis, as the
// recyclers measure them; alongRoad() gives the rotation that lays that axis along the road.

#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Mesh.h"

namespace tarnwick::track_models {

inline constexpr float kSegmentLength = 30.0f;  // units of road per segment
inline constexpr int kSegmentVariants = 3;      // scenery variations, cycled

// Turns a model's Y axis (its length) onto the road's +Z.
glm::quat alongRoad();

std::shared_ptr<tw::Mesh> barrierLow();
std::shared_ptr<tw::Mesh> barrierHigh();
std::shared_ptr<tw::Mesh> van();
std::shared_ptr<tw::Mesh> car();
std::shared_ptr<tw::Mesh> carLights();  // the roof light bar that flashes
std::shared_ptr<tw::Mesh> wagon();
std::shared_ptr<tw::Mesh> truckRamp();
// A segment's road, kerbs, pavements and grass: the same under every variant.
std::shared_ptr<tw::Mesh> roadGround();
// What stands beside it: lamps, fences, trees and houses.
std::shared_ptr<tw::Mesh> roadScenery(int variant);

// Pickups stand upright and spin, so they are modelled in the world frame around their centre.
std::shared_ptr<tw::Mesh> candy();
std::shared_ptr<tw::Mesh> magnet();
std::shared_ptr<tw::Mesh> hammer();
std::shared_ptr<tw::Mesh> boost();

}  // namespace tarnwick::track_models
