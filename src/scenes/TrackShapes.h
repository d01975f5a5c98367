#pragma once
// The sizes of the track's obstacles (units). The models, their colliders and the pattern
// library's passability check all read these, so a model cannot grow without the check seeing it.
//
// Every obstacle's origin is at its near end, on the road, in the middle of its lane: it
// occupies Z from 0 to its length, as the generator's row lengths assume.

#include <string_view>

namespace tarnwick::track_shapes {

inline constexpr float kLaneBodyWidth = 2.4f;  // obstacle width inside a 3-unit lane

// Barrier to jump over.
inline constexpr float kBarrierLowLength = 0.6f;
inline constexpr float kBarrierLowHeight = 1.0f;
// Overhead barrier to slide under: a sign beam on two posts.
inline constexpr float kBarrierHighLength = 0.5f;
inline constexpr float kBarrierHighBottom = 1.15f;
inline constexpr float kBarrierHighTop = 2.4f;
// Parked van filling a lane.
inline constexpr float kVanLength = 5.0f;
inline constexpr float kVanHeight = 2.6f;
// Oncoming car.
inline constexpr float kCarLength = 4.2f;
inline constexpr float kCarHeight = 1.5f;
// Tram wagon: too high to jump, but its roof can be run along from a ramp.
inline constexpr float kWagonLength = 12.0f;
inline constexpr float kWagonHeight = 3.2f;
// Flatbed truck whose ramp rises from the road to the wagon roof.
inline constexpr float kRampLength = 9.0f;
inline constexpr float kRampHeight = kWagonHeight;

// Template names.
inline constexpr std::string_view kBlank = "obstracle_blank";
inline constexpr std::string_view kBarrierLow = "obstracle_barrier_low";
inline constexpr std::string_view kBarrierHigh = "obstracle_barrier_high";
inline constexpr std::string_view kVan = "obstracle_van";
inline constexpr std::string_view kCar = "obstracle_car";
inline constexpr std::string_view kWagon = "obstracle_wagon";
inline constexpr std::string_view kTruckRamp = "obstracle_truck_ramp";
inline constexpr std::string_view kCandyLine = "obstracle_candy_line";  // an open lane with candies

}  // namespace tarnwick::track_shapes
