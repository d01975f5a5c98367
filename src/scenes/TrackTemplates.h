#pragma once
// The track's templates: obstacles, candy, power-ups, road segment, fog bank and the "+N" label.
// registerTrackTemplates() is called once at start-up, with the game's other templates.

#include <string>
#include <vector>

#include "engine/core/Templates.h"

namespace tarnwick {

inline constexpr const char* kCandyTemplate = "candy";
inline constexpr const char* kPowerMagnetTemplate = "power_magnet";
inline constexpr const char* kPowerHammerTemplate = "power_hammer";
inline constexpr const char* kPowerBoostTemplate = "power_boost";
inline constexpr const char* kRoadSegmentTemplate = "road_segment";
inline constexpr const char* kVolumetricFogTemplate = "volumetric_fog";
inline constexpr const char* kCandyBonusTextTemplate = "candy_bonus_text";
inline constexpr const char* kGoCueTemplate = "go_cue";  // "Go!" over the child when control starts

// The pickups the generator drops between patterns.
std::vector<std::string> trackPowerTemplates();

void registerTrackTemplates(tw::Templates& templates);
// Only the "Go!" cue: the start sequence shows it on any road, with or without the track.
void registerGoCueTemplate(tw::Templates& templates);

}  // namespace tarnwick
