/*
 * Shows the whole seconds left while the resume countdown plays, hides the label otherwise, and
 * resumes the run through LevelManager at its end.
 */
#include "src/game/PausePopupController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "src/game/LevelManager.h"
#include "src/ui/ButtonController.h"

namespace tarnwick {

void PausePopupController::onPauseCounterEnd() {
  if (LevelManager* level = mLevelManager.get()) level->onResumeGame();
}

void PausePopupController::update() {
  if (!countdownText) return;
  const tw::Animator* a = gameObject().getComponent<tw::Animator>();
  const bool counting = a && a->isInState(ButtonController::kPauseCounterState, 1);
  countdownText->gameObject().setActive(counting);
  if (!counting) return;
  const float left = (1.0f - std::clamp(a->normalizedTime(1), 0.0f, 1.0f)) * kCountdownSeconds;
  // Rounds up and stops at 1: halfway, 1.5 s left shows 2, and the finished state shows 1, not 0.
  countdownText->text = std::to_string(std::max(1, static_cast<int>(std::ceil(left))));
}

}  // namespace tarnwick
