#include "src/game/RevivePopupController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/AnalyticsService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"
#include "src/ui/ButtonController.h"
#include "src/ui/Theme.h"

namespace tarnwick {

namespace {

void analyticsEvent(const char* value) {
  if (tw::AnalyticsService* a = tw::AnalyticsService::instance()) a->logEvent("revive_controller", "game_revive", value);
}

}  // namespace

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
  if (tw::Animator* a = animator()) a->play("revive_idle");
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
  analyticsEvent("revive_candy");  // every tap, also a refused one
  levelManager();
  // Only while the offer is open: a tap during the fade-out, after the countdown or after a
  // revive would charge again or revive into the game-over popup.
  if (!isOfferOpen()) return;
  GameManager* gm = GameManager::instance.get();
  if (gm->getTotalCandyCount() < kReviveCandyPrice) return;  // the countdown runs on
  gm->updateTotalCandyCount(-kReviveCandyPrice);
  revive();
}

void RevivePopupController::onWatchAdsClicked() {
  analyticsEvent("revive_watch_ads");
  levelManager();
  // The rewarded video manager sits on the ads SDK's persistent object; until it is part of
  // the game no advert is known and the tap only logs.
  tw::Log::info("Show rewarded video ads ");
}

void RevivePopupController::onReviveCounterFinished() {
  if (offer_ == Offer::Open) offer_ = Offer::Chosen;  // taps after the end choose nothing
  if (actionProgressComplete) actionProgressComplete(hasRevived);
}

void RevivePopupController::setCountdownSpeed(float speed) {
  if (tw::Animator* a = animator()) a->setFloat(ButtonController::kProgressBarSpeed, speed);
}

void RevivePopupController::update() {
  if (offer_ != Offer::Closed) refreshPresentation();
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
