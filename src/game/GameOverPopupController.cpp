/*
 * Fills the game-over popup with the run's score and candies, counts both up on real-time timers,
 * and offers to double the candies for a rewarded video. updateGameoverPopup stores the two
 * figures that the count-ups and the doubling label read later, so it has to run before the
 * background-appear handlers. The doubling passes through a pending flag while the advert is out
 * and a done flag once paid, then refreshes the popup from the run's record.
 */
#include "src/game/GameOverPopupController.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"
#include "src/game/ScoreController.h"
#include "src/shop/RewardedVideoManager.h"

namespace tarnwick {

namespace {

// Pads to at least four digits: 42 becomes "0042", while 12345 keeps all five. The buffer has room
// for any 32-bit value with its sign.
std::string fourDigits(int32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d", static_cast<int>(value));
  return buffer;
}

}  // namespace

void GameOverPopupController::updateGameoverPopup(int32_t score, int32_t candyCount) {
  currentGameoverCanvasScore = score;
  currentGameoverCanvasCandy = candyCount;
  if (scoreText) scoreText->text = ScoreController::twoDigits(score);
  if (candyCountCurrentRunText) candyCountCurrentRunText->text = ScoreController::twoDigits(candyCount);
  const GameManager* gm = GameManager::instance.get();
  // Without a GameManager the balance shows as "0000".
  if (totalCandyCountText) totalCandyCountText->text = fourDigits(gm ? gm->getTotalCandyCount() : 0);
  refreshDoublingLabel();
}

void GameOverPopupController::setDayBest(int32_t dayBest, bool newDayBest) {
  if (newBestText) newBestText->text = newDayBest ? "New day's best!" : "Day's best " + ScoreController::twoDigits(dayBest);
  // The mark is shown even when the day's best still stands, unlike in setNewBest, where it
  // depends on the result.
  if (newBestMark) newBestMark->setActive(true);
}

void GameOverPopupController::setNewBest(bool newBest) {
  if (newBestMark) newBestMark->setActive(newBest);
}

void GameOverPopupController::refreshDoublingLabel() {
  if (watchAdsAmountText) watchAdsAmountText->text = "Double +" + std::to_string(currentGameoverCanvasCandy);
}

void GameOverPopupController::showWatchAdsButton() {
  if (candyMultiplier) candyMultiplier->setActive(true);
  if (watchAdsButton) watchAdsButton->setActive(true);
}

void GameOverPopupController::hideWatchAdsButton() {
  if (candyMultiplier) candyMultiplier->setActive(false);
  if (watchAdsButton) watchAdsButton->setActive(false);
}

RewardedVideoManager* GameOverPopupController::rewardedVideoManager() {
  // The lookup is repeated on each call while the reference is empty, so a manager that appears
  // later is still picked up.
  if (!mRewardedVideoManager) mRewardedVideoManager = RewardedVideoManager::onSdkManagerObject();
  return mRewardedVideoManager.get();
}

void GameOverPopupController::showHideWatchAds() {
  if (RewardedVideoManager* ads = rewardedVideoManager()) {
    // Offered once per popup: after the doubling the text stays.
    const bool offer = ads->hasAdLoaded() && !doubled_;
    if (offer) showWatchAdsButton();
    else hideWatchAdsButton();
    // The text and the button exclude each other: one shows exactly when the other is hidden.
    // Without a manager both stay as they were.
    if (unlockText) unlockText->gameObject().setActive(!offer);
  }
  tw::Log::info("show hide watch ads");
}

void GameOverPopupController::onWatchAdsClicked() {
  RewardedVideoManager* ads = rewardedVideoManager();
  // Presses are ignored while an answer is outstanding, so one advert cannot be requested twice.
  if (!ads || doubled_ || advertPending_) return;
  // Raised before the request, so an answer arriving during the call can lower it without being
  // overwritten afterwards.
  advertPending_ = true;
  // The manager outlives this scene; the answer is dropped if this popup is gone by then.
  tw::Ref<GameOverPopupController> self(this);
  ads->showRewardedVideo([self](bool rewarded) {
    if (GameOverPopupController* popup = self.get()) popup->onDoublingAnswered(rewarded);
  }, gameObject());
  // Nothing ready: nothing shown and no answer will come, so the button stays usable.
  if (!ads->isShowing()) advertPending_ = false;
}

void GameOverPopupController::onDoublingAnswered(bool rewarded) {
  advertPending_ = false;
  if (rewarded && !doubled_ && mLevelManager) {
    // Marked before the payout, so a further rewarded answer adds nothing and showHideWatchAds
    // stops offering the button.
    doubled_ = true;
    GameStats& record = mLevelManager->getGameStat();
    // The run's candies once more, to the run and to the stored balance.
    record.updateCandyCount(record.candyCount);
    if (candyMultiplierBonusAudio) candyMultiplierBonusAudio->play();
    updateGameoverPopup(record.score, record.candyCount);
    hideWatchAdsButton();
    if (unlockText) unlockText->gameObject().setActive(true);
  }
  tw::Log::info("Rewarded video displayed ", rewarded);
}

// Runs a repeating timer that derives the shown value from the time elapsed, not from the number
// of ticks, so late ticks do not lengthen the count. For score 250 over 2 s, a tick at 0.5 s has
// fraction 0.25 and shows 62; the tick at or past 2 s passes exactly 250 and ends the timer.
void GameOverPopupController::showScoreIncrement(int32_t score, float duration,
                                                 std::function<void(int32_t)> actionUpdate, tw::TimerId& slot) {
  // Restarting a count-up first stops the one in the same slot; otherwise two timers would write
  // different values to one text.
  cancelTimer(slot);
  // Unscaled time, matching the Realtime clock below, keeps the count moving when game time is
  // slowed or stopped.
  const double started = tw::Time::unscaledTimeAsDouble();
  // Shared ownership lets every copy of the timer's callback use the same update function.
  auto update = std::make_shared<std::function<void(int32_t)>>(std::move(actionUpdate));
  // The slot lives in this component, so the timer (which dies with it) may clear it.
  tw::TimerId* slotPtr = &slot;
  slot = repeatAction(kCountUpStep, [this, score, duration, started, update, slotPtr] {
    const float elapsed = static_cast<float>(tw::Time::unscaledTimeAsDouble() - started);
    // A zero or negative duration skips the division and finishes on the first tick.
    const float fraction = duration > 0.0f ? std::min(1.0f, elapsed / duration) : 1.0f;
    if (fraction < 1.0f) {
      // Truncated towards zero, so the count never passes the target early.
      const auto value = static_cast<int32_t>(static_cast<double>(score) * fraction);
      (*update)(value);
      tw::Log::info("Update score ", value);
      return;
    }
    (*update)(score);
    tw::Log::info("Score update complete ", tw::Time::time());
    cancelTimer(*slotPtr);
    *slotPtr = 0;
  }, tw::Clock::Realtime);
}

void GameOverPopupController::onScoreBackgroundAppear() {
  if (gameoverSuccessAudio) gameoverSuccessAudio->play();
  // Captured by value as a Ref and tested on every tick, since the text may be gone before the
  // count ends.
  tw::Ref<tw::Text> text = scoreText;
  showScoreIncrement(currentGameoverCanvasScore, kScoreCountUpSeconds, [text](int32_t v) {
    if (text) text->text = ScoreController::twoDigits(v);
  }, scoreCountUp_);
  tw::Log::info("Score background appear ", tw::Time::time());
}

void GameOverPopupController::onCandyBackgroundAppear() {
  tw::Ref<tw::Text> text = candyCountCurrentRunText;
  // Uses its own slot, so the candy count can run alongside the score count without cancelling it.
  showScoreIncrement(currentGameoverCanvasCandy, kCandyCountUpSeconds, [text](int32_t v) {
    if (text) text->text = ScoreController::twoDigits(v);
  }, candyCountUp_);
  tw::Log::info("Candy background appear ", tw::Time::time());
}

}  // namespace tarnwick
