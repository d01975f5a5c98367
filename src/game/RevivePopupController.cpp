#include "src/game/RevivePopupController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"
#include "src/services/AnalyticsEvents.h"
#include "src/shop/RewardedVideoManager.h"
#include "src/ui/ButtonController.h"
#include "src/ui/Theme.h"

namespace tarnwick {

LevelManager* RevivePopupController::levelManager() {
  if (!mLevelManager)
    if (tw::GameObject* cam = tw::GameObject::findWithTag("MainCamera")) mLevelManager = cam->getComponent<LevelManager>();
  return mLevelManager.get();
}

tw::Animator* RevivePopupController::animator() const { return gameObject().getComponent<tw::Animator>(); }

void RevivePopupController::setActionCompleteProgressBar(std::function<void(bool)> action) {
  actionProgressComplete = std::move(action);
}

void RevivePopupController::openOffer() {
  // A fresh choice each time the offer opens: a flag left from an earlier offer would make the
  // countdown's end think the player had revived and leave the run stuck in GAME_OVER.
  hasRevived = false;
  offer_ = Offer::Open;
  if (noVideoText) noVideoText->gameObject().setActive(false);
  setCountdownSpeed(1.0f);
  if (tw::Animator* a = animator()) a->play("idle", tw::Popup::kOneShotLayer);
  refreshPresentation();
}

bool RevivePopupController::isOfferOpen() const {
  const GameManager* gm = GameManager::instance.get();
  return offer_ == Offer::Open && !hasRevived && gm && gm->mCurrentGameState == STATE::GAME_OVER;
}

void RevivePopupController::revive() {
  offer_ = Offer::Chosen;
  hasRevived = true;
  if (LevelManager* level = levelManager()) level->onReviveGame();
}

void RevivePopupController::onReviveWithCandyClicked() {
  analytics::send(analytics::kReviveCandy);  // every tap, also a refused one
  levelManager();
  // Only while the offer is open: a tap during the fade-out, after the countdown or after a
  // revive would charge again or revive into the game-over popup.
  if (!isOfferOpen()) return;
  GameManager* gm = GameManager::instance.get();
  if (gm->getTotalCandyCount() < kReviveCandyPrice) return;  // the countdown runs on
  gm->updateTotalCandyCount(-kReviveCandyPrice);
  revive();
}

RewardedVideoManager* RevivePopupController::rewardedVideoManager() {
  if (!mRewardedVideoManager) mRewardedVideoManager = RewardedVideoManager::onSdkManagerObject();
  return mRewardedVideoManager.get();
}

void RevivePopupController::onWatchAdsClicked() {
  analytics::send(analytics::kReviveWatchAds);
  levelManager();
  RewardedVideoManager* ads = rewardedVideoManager();
  if (ads && isOfferOpen()) {
    const bool ready = ads->hasAdLoaded();
    if (noVideoText) noVideoText->gameObject().setActive(!ready);
    // Nothing ready: the request shows nothing and never answers, so the countdown runs on.
    setCountdownSpeed(ready ? 0.0f : 1.0f);
    if (ready) {
      offer_ = Offer::AwaitingAdvert;
      rewardEarned_ = false;
      holdRun(true);
    }
    // The manager outlives this scene; the answer is dropped if this popup is gone by then.
    tw::Ref<RevivePopupController> self(this);
    ads->showRewardedVideo([self](bool rewarded) {
      if (RevivePopupController* popup = self.get()) popup->onAdvertAnswered(rewarded);
    }, gameObject());
    if (offer_ == Offer::AwaitingAdvert && !ads->isShowing()) {
      // Ready a moment ago but not shown after all: nothing will answer, so the offer stays open.
      offer_ = Offer::Open;
      holdRun(false);
      setCountdownSpeed(1.0f);
    }
  }
  tw::Log::info("Show rewarded video ads ", ads ? ads->gameObject().name() : std::string());
}

void RevivePopupController::onAdvertAnswered(bool rewarded) {
  tw::Log::info("Rewarded video displayed ", rewarded);
  if (offer_ != Offer::AwaitingAdvert) return;
  if (rewarded) {
    // The reward comes while the advert is still up: the run goes on once it has closed.
    rewardEarned_ = true;
    return;
  }
  offer_ = Offer::Open;
  holdRun(false);
  setCountdownSpeed(1.0f);  // the countdown runs on
}

void RevivePopupController::holdRun(bool hold) {
  // The run stands still behind the advert (moving obstacles too); it is GAME_OVER meanwhile.
  if (hold == runHeld_) return;
  runHeld_ = hold;
  if (hold) {
    timeScaleBeforeAdvert_ = tw::Time::timeScale();
    tw::Time::setTimeScale(0.0f);
  } else {
    tw::Time::setTimeScale(timeScaleBeforeAdvert_);
  }
}

void RevivePopupController::onReviveCounterFinished() {
  if (offer_ == Offer::Open) offer_ = Offer::Chosen;  // taps after the end choose nothing
  if (actionProgressComplete) actionProgressComplete(hasRevived);
}

void RevivePopupController::setCountdownSpeed(float speed) {
  if (tw::Animator* a = animator()) a->setFloat(ButtonController::kProgressBarSpeed, speed);
}

void RevivePopupController::update() {
  if (offer_ == Offer::AwaitingAdvert) {
    const RewardedVideoManager* ads = mRewardedVideoManager.get();
    if (ads && ads->isShowing()) return;
    // The advert has left the screen.
    holdRun(false);
    if (rewardEarned_) {
      revive();
    } else {
      // Closed early, with no answer: the countdown stays stopped and a tap decides.
      offer_ = Offer::Open;
    }
  }
  // Only while the popup can be seen: the balance is a store read, not to be made every frame
  // of the rest of the run.
  if (offer_ == Offer::Open || offer_ == Offer::AwaitingAdvert) refreshPresentation();
}

void RevivePopupController::refreshPresentation() {
  // The bar and the seconds left follow the countdown state; full until it starts.
  float left = 1.0f;
  if (tw::Animator* a = animator(); a && a->isInState(ButtonController::kReviveProgressState, 1))
    left = 1.0f - std::clamp(a->normalizedTime(1), 0.0f, 1.0f);
  if (progressFill) progressFill->fillAmount = left;
  if (countdownText) countdownText->text = std::to_string(static_cast<int>(std::ceil(left * kCountdownSeconds)));

  // The price and the balance on the candy button, greyed with a hint when the balance is short.
  const GameManager* gm = GameManager::instance.get();
  const int balance = gm ? gm->getTotalCandyCount() : 0;
  const bool affordable = balance >= kReviveCandyPrice;
  if (balanceText) balanceText->text = "You have " + std::to_string(balance);
  if (shortHint) shortHint->setActive(!affordable);
  if (candyButton)
    if (auto* back = candyButton->gameObject().getComponent<tw::Image>())
      back->color = affordable ? theme::colour::kPrimary : theme::colour::kLocked;
}

}  // namespace tarnwick
