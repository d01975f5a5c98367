#pragma once
// The swipe-tutorial overlay of the game scene: a canvas tagged "tutorial_canvas" whose
// animator, in unscaled time so it moves while the run is frozen, has the states
//
//   "IDLE"         nothing shown (the default)
//   "swipe_left"   a gloved hand sliding left over a left arrow, "Swipe left!"
//   "swipe_right"  likewise to the right
//   "swipe_up"     the hand sliding up, "Swipe up to jump!"
//   "swipe_down"   the hand sliding down, "Swipe down to slide!"
//
// It never takes a touch: swipes made over it reach the swipe detector.

#include <memory>

#include "engine/animation/AnimatorController.h"

namespace tarnwick {

class TutorialCanvasController;

inline constexpr const char* kTutorialCanvasName = "tutorial_canvas";

std::shared_ptr<tw::AnimatorController> tutorialCanvasAnimatorController();

// Creates the overlay in the scene being built.
TutorialCanvasController* buildTutorialCanvas();

}  // namespace tarnwick
