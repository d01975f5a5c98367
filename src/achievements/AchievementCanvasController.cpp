/*
 * Opens and closes the achievement screen through one animator flag, which is also the only record
 * of whether it is open. Opening refreshes the rows, has the achieved fraction recomputed from the
 * stored list and scrolls to the top. The recount only sets a target and restarts a timer; update
 * then moves the bar towards it frame by frame. The same update passes key presses to the scroll
 * list while the flag is set.
 */
#include "src/achievements/AchievementCanvasController.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/platform/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "src/achievements/AchievementListAdapter.h"
#include "src/achievements/AchievementToJSON.h"
#include "src/services/AnalyticsEvents.h"
#include "src/ui/AudioManager.h"

namespace tarnwick {

void AchievementCanvasController::showAchievementCanvas() {
  analytics::send(analytics::kOpenAchievement);
  if (mAchievementCanvasAnimator) mAchievementCanvasAnimator->setBool(kShowParameter, true);
  if (AchievementListAdapter* list = gameObject().getComponent<AchievementListAdapter>()) {
    list->refreshListAchievements();
    // The bar refreshed is that of the controller the list adapter refers to, which need not be
    // this one. With no adapter or no such reference, the count and the bar stay as they were.
    if (AchievementCanvasController* canvas = list->mAchievementCanvasController.get()) canvas->updateProgressBar();
  }
  if (mScrollList) mScrollList->scrollTo(0.0f);
  playClick();
}

void AchievementCanvasController::hideAchievementCanvas() {
  if (mAchievementCanvasAnimator) mAchievementCanvasAnimator->setBool(kShowParameter, false);
  playClick();
}

// Without an animator the screen counts as closed, so update ignores the keys.
bool AchievementCanvasController::isShowing() const {
  return mAchievementCanvasAnimator && mAchievementCanvasAnimator->getBool(kShowParameter);
}

// Null entries count in neither number: 12 items with 3 achieved give the text "3/12" and a target
// of 0.25. Restarting the timer makes the bar fill from empty again on every call.
void AchievementCanvasController::updateProgressBar() {
  AchievementToJSON().loadCurrentAchievementArrayFromJSON(achievementArray);
  size_t achieved = 0, total = 0;
  for (const auto& item : achievementArray.achievements) {
    if (!item) continue;
    ++total;
    if (item->hasAchieved) ++achieved;
  }
  // No goals is an empty bar, not 0 / 0.
  progress = total > 0 ? static_cast<float>(achieved) / static_cast<float>(total) : 0.0f;
  if (progressText) progressText->text = tw::concat(achieved, "/", total);
  elapsedTime = 0.0f;
  dooShowProgressAnimation = true;
  tw::Log::info("Update progress ", progress);
}

void AchievementCanvasController::update() {
  if (dooShowProgressAnimation) {
    elapsedTime += tw::Time::deltaTime();
    // With the default 2 s, 0.5 s elapsed gives t = 0.25, so a target of 0.8 shows as 0.2. A
    // duration of zero or less gives t = 2, which avoids the division and ends the fill in this
    // same frame.
    const float t = animationTime > 0.0f ? elapsedTime / animationTime : 2.0f;
    if (mProgressBar) mProgressBar->fillAmount = tw::lerp(0.0f, progress, t);
    if (t > 1.0f) {
      elapsedTime = 0.0f;
      dooShowProgressAnimation = false;
    }
  }
  if (isShowing()) handleKeys();
}

void AchievementCanvasController::handleKeys() {
  using tw::Input;
  using tw::Key;
  using tw::PadButton;
  tw::ScrollList* scroll = mScrollList.get();
  if (!scroll) return;
  // One press moves by a row and the gap after it, so the rows keep their alignment in the
  // viewport.
  const float row = AchievementListAdapter::kRowHeight + AchievementListAdapter::kRowSpacing;
  if (Input::getKeyDown(Key::Down) || Input::getPadButtonDown(PadButton::DPadDown))
    scroll->scrollTo(scroll->scrollPosition + row);
  if (Input::getKeyDown(Key::Up) || Input::getPadButtonDown(PadButton::DPadUp))
    scroll->scrollTo(scroll->scrollPosition - row);
  if (Input::getKeyDown(Key::Home)) scroll->scrollTo(0.0f);
  if (Input::getKeyDown(Key::End)) scroll->scrollTo(scroll->maxScroll());
}

}  // namespace tarnwick
