/*
 * Formats run counters as text for the score panel and skips a label or animator that is not
 * wired.
 */
#include "src/game/ScoreController.h"

#include <cstdio>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

namespace tarnwick {

std::string ScoreController::twoDigits(int32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", static_cast<int>(value));
  return buffer;
}

void ScoreController::updateScoreText(int32_t score) {
  // lastUpdatedScore starts at 0, so a 0 before any other score returns here and the label keeps
  // its text.
  if (score == lastUpdatedScore) return;
  if (scoreText) scoreText->text = twoDigits(score);
  lastUpdatedScore = score;
  tw::Log::info("Update score text");
}

void ScoreController::updateCandyCountText(int32_t candy) {
  if (candyCountText) candyCountText->text = twoDigits(candy);
  if (mScoreCanavsPopupAnimator) mScoreCanavsPopupAnimator->play(kCandyCollectEffectState);
  tw::Log::info("Update candy text");
}

}  // namespace tarnwick
