#pragma once
// Swipe-tutorial triggers for obstacle templates: a trigger box in the obstacle's lane a few
// units before its near end, carrying a TutorialConfig with the swipes that get past it.

#include "engine/core/GameObject.h"

namespace tarnwick {

class TutorialConfig;

struct TutorialSwipes {
  bool left = false;
  bool right = false;
  bool up = false;
  bool down = false;
};

inline constexpr const char* kTutorialTriggerName = "tutorial_trigger";
// Units before the obstacle at which the hint freezes the run: far enough to see the obstacle
// coming, near enough that the swipe, made at once, clears it. The runner's jump is over a
// barrier from 0.13 s to 0.55 s after take-off, which a jump begun 2.5 units out matches at every
// speed from 8 to 16 units/s; a lane change has left the lane in a tenth of a second.
inline constexpr float kTutorialLeadBarrier = 2.5f;
inline constexpr float kTutorialLeadBlocker = 4.0f;

// Adds the trigger as a child of an obstacle whose origin is at its near end, on the road, in
// the middle of its lane. laneWidth sizes the box so that only the child in this lane meets it.
TutorialConfig& addTutorialTrigger(tw::GameObject& obstacle, TutorialSwipes swipes, float lead, float laneWidth);

}  // namespace tarnwick
