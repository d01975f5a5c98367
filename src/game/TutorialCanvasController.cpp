/*
 * Finds the overlay's animator and tells from the state on its layer 0 whether a hint is up;
 * without an animator the answer is no.
 */
#include "src/game/TutorialCanvasController.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"

namespace tarnwick {

bool TutorialCanvasController::isShowingHint() const {
  const tw::Animator* animator = tutorialCanvasAnimator.get();
  return animator && animator->currentStateName(0) != kIdleState;
}

void TutorialCanvasController::awake() {
  if (!tutorialCanvasAnimator) tutorialCanvasAnimator = gameObject().getComponentInChildren<tw::Animator>(true);
}

}  // namespace tarnwick
