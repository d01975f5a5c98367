#pragma once
// Keeps rewarded video adverts loaded through the ads SDK and shows one on request, telling the
// requester whether the reward was earned. Sits on the ads SDK's manager object; the revive
// popup, the game-over popup and the shop's advert row take it from there when first needed.
//
// One show, one answer:
//   showRewardedVideo(action) with a unit ready -> the advert plays; action is held for it
//     reward received  -> action(true), then a new request for the unit
//     failed to play   -> action(false), then a new request
//     closed, no reward -> action is dropped unanswered, then a new request
//   no unit ready -> nothing is shown and action is never called (nor held)
// An answer never reaches a requester whose object is gone (see the overload with a requester).

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tw {
class AdsService;
}

namespace tarnwick {

class RewardedVideoManager : public tw::Component {
 public:
  using Completion = std::function<void(bool rewarded)>;

  // The rewarded ad units, in order of preference (32 hex digits each, from the configuration).
  std::vector<std::string> _rewardedAdUnits;
  float adsLoadRetryINterval = 30.0f;  // s of real time between load checks

  // The manager on the ads SDK's manager object, or null when the game runs without the SDK.
  static RewardedVideoManager* onSdkManagerObject();

  // True if at least one unit has a video ready.
  bool hasAdLoaded() const;
  // Shows the first ready unit's video; action answers once, as the header above says.
  void showRewardedVideo(Completion action);
  // The same, but the answer is dropped if `requester` (the scene object asking) is gone by then.
  void showRewardedVideo(Completion action, const tw::Object& requester);
  // The SDK reports it is initialised: request every unit and start the load check.
  void onSDKInilized(const std::string& adUnit);

  // A video of this manager is on screen.
  bool isShowing() const { return !showingUnit_.empty(); }
  // Unscaled seconds at which the last video left the screen; negative before any.
  double lastVideoEndedAt() const { return lastVideoEndedAt_; }

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void show(Completion action, const tw::Object* requester);
  void catchUpWithSdk();
  void checkAdsUnitsIfLoaded();
  void requestVideo(const std::string& unit);
  // Takes the held completion if it belongs to `unit`; the advert of that unit has ended.
  Completion takeCompletion(const std::string& unit);
  void endShowing(const std::string& unit);
  void subscribe();
  void unsubscribe();

  void onVideoLoaded(const std::string& unit);
  void onVideoFailedToLoad(const std::string& unit, const std::string& error);
  void onVideoClosed(const std::string& unit);
  void onVideoFailedToPlay(const std::string& unit, const std::string& error);
  void onRewardReceived(const std::string& unit, const std::string& name, float amount);

  // The completion of the video on screen; empty when none is waiting for an answer.
  Completion actionComplete;
  tw::Ref<const tw::Object> requester_;
  bool hasRequester_ = false;
  std::string showingUnit_;

  tw::Ref<tw::AdsService> sdk_;        // the SDK the events below are subscribed on
  std::vector<int> subscriptions_;
  bool started_ = false;
  bool sdkHandled_ = false;            // onSDKInilized ran: the load check is going
  bool muting_ = false;
  double lastVideoEndedAt_ = -1.0;
};

}  // namespace tarnwick
