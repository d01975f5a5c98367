#pragma once
// The revive offer at the first crash of a run: 25 candies or a rewarded video, while a
// countdown bar runs down. The countdown is the revive popup animator's state "revive_progress"
// (speed "progress_bar_speed": 1 runs, 0 stops); its end calls onReviveCounterFinished, which
// hands the choice to the action the run controller left here.
//
// The offer takes one choice (frame table):
//   opened            -> open: candies or advert accepted while GAME_OVER
//   candies paid      -> chosen (revived); no further taps
//   advert asked      -> waiting for the advert; the run and the countdown stand still
//   advert failed     -> open again; the countdown runs on
//   advert rewarded   -> revived once the advert has left the screen
//   advert closed early (no answer) -> open again, the countdown still stopped: a tap decides
//   countdown ends    -> chosen (whatever hasRevived says); no further taps

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tw {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace tw

namespace tarnwick {

class LevelManager;
class RewardedVideoManager;

class RevivePopupController : public tw::Component {
 public:
  static constexpr int kReviveCandyPrice = 25;
  static constexpr float kCountdownSeconds = 5.0f;  // real s the bar takes to run down

  tw::Ref<LevelManager> mLevelManager;  // when unset, the main camera's
  tw::Ref<tw::Text> noVideoText;        // shown when no advert is ready
  // Called at the end of the countdown with hasRevived; set by the run controller at the crash.
  std::function<void(bool)> actionProgressComplete;

  // Presentation, wired by the scene: the bar that runs down, the seconds left, the candy
  // button with the price and the balance, and the hint shown when the balance is short.
  tw::Ref<tw::Image> progressFill;
  tw::Ref<tw::Text> countdownText;
  tw::Ref<tw::Button> candyButton;
  tw::Ref<tw::Text> candyButtonText;
  tw::Ref<tw::Text> balanceText;
  tw::Ref<tw::GameObject> shortHint;

  void onReviveWithCandyClicked();
  void onWatchAdsClicked();
  void onReviveCounterFinished();
  void setActionCompleteProgressBar(std::function<void(bool)> action);

  // The run controller opens the offer at the crash: a fresh choice, the countdown from full.
  void openOffer();
  // Whether a tap can still choose: GAME_OVER, the countdown running, no choice made yet.
  bool isOfferOpen() const;
  bool hasRevivedOnPopup() const { return hasRevived; }

  void update() override;

 private:
  enum class Offer { Closed, Open, AwaitingAdvert, Chosen };

  LevelManager* levelManager();
  tw::Animator* animator() const;
  void revive();
  RewardedVideoManager* rewardedVideoManager();
  void onAdvertAnswered(bool rewarded);
  void holdRun(bool hold);
  void setCountdownSpeed(float speed);
  void refreshPresentation();

  tw::Ref<RewardedVideoManager> mRewardedVideoManager;
  bool hasRevived = false;
  Offer offer_ = Offer::Closed;
  bool rewardEarned_ = false;  // the reward came while the advert was still on screen
  bool runHeld_ = false;       // the game clock was stopped for the advert
  float timeScaleBeforeAdvert_ = 1.0f;
};

}  // namespace tarnwick
