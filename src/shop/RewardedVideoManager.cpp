/*
 * Runs rewarded videos against the ads SDK, one on screen at a time. show() picks a ready unit and
 * stores the completion, the requester, the unit and the audio hold before calling the SDK; later
 * events for that unit settle them. takeCompletion() gives the answer out at most once, while
 * endShowing() frees the screen and the sound. They are separate steps because a reward arrives
 * while the video is still up and the close comes afterwards. Requests are renewed after a video
 * and by a repeating check.
 */
#include "src/shop/RewardedVideoManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/AdsService.h"
#include "src/shop/AdvertAudioMute.h"

namespace tarnwick {

RewardedVideoManager* RewardedVideoManager::onSdkManagerObject() {
  tw::AdsService* sdk = tw::AdsService::instance();
  return sdk ? sdk->gameObject().getComponent<RewardedVideoManager>() : nullptr;
}

void RewardedVideoManager::start() {
  started_ = true;
  if (tw::AdsService* sdk = sdk_.get()) sdk->loadRewardedVideoPlugins(_rewardedAdUnits);
  tw::Log::info("Loading rewarded video plugins");
  // Comes after the plugin load, because catching up requests the units straight away.
  catchUpWithSdk();
}

void RewardedVideoManager::onEnable() {
  subscribe();
  if (started_) catchUpWithSdk();
}

void RewardedVideoManager::onDisable() { unsubscribe(); }

void RewardedVideoManager::onDestroy() {
  unsubscribe();
  // A video still up at this point can no longer report its close here, so its audio hold is
  // released now.
  if (muting_) {
    muting_ = false;
    if (AdvertAudioMute* mute = AdvertAudioMute::onSdkManagerObject()) mute->release();
  }
}

// An SDK that finished initialising before this manager subscribed sent its event to nobody.
void RewardedVideoManager::catchUpWithSdk() {
  tw::AdsService* sdk = sdk_.get();
  if (sdkHandled_ || !sdk || !sdk->isSdkInitialized()) return;
  tw::Log::info("Ads sdk was initialized before the rewarded video manager listened");
  // The argument only reaches the log; the requests go to the whole configured list whichever unit
  // is passed.
  onSDKInilized(_rewardedAdUnits.empty() ? std::string() : _rewardedAdUnits.front());
}

void RewardedVideoManager::subscribe() {
  // Must come before sdk_ is replaced: the stored ids belong to the SDK that sdk_ still names.
  unsubscribe();
  tw::AdsService* sdk = gameObject().getComponent<tw::AdsService>();
  if (!sdk) sdk = tw::AdsService::instance();
  sdk_ = sdk;
  if (!sdk) return;
  // Handlers hold the manager weakly: an event raised while it is being torn down finds nobody.
  tw::Ref<RewardedVideoManager> self(this);
  subscriptions_ = {
      sdk->sdkInitialized.subscribe([self](const std::string& unit) {
        if (self) self->onSDKInilized(unit);
      }),
      sdk->rewardedVideoLoaded.subscribe([self](const std::string& unit) {
        if (self) self->onVideoLoaded(unit);
      }),
      sdk->rewardedVideoFailedToLoad.subscribe([self](const std::string& unit, const std::string& error) {
        if (self) self->onVideoFailedToLoad(unit, error);
      }),
      sdk->rewardedVideoClosed.subscribe([self](const std::string& unit) {
        if (self) self->onVideoClosed(unit);
      }),
      sdk->rewardedVideoFailedToPlay.subscribe([self](const std::string& unit, const std::string& error) {
        if (self) self->onVideoFailedToPlay(unit, error);
      }),
      sdk->rewardedVideoReceivedReward.subscribe(
          [self](const std::string& unit, const std::string& name, float amount) {
            if (self) self->onRewardReceived(unit, name, amount);
          }),
  };
}

// Safe in any order of destruction: an SDK already gone has no handlers left to remove.
void RewardedVideoManager::unsubscribe() {
  // The positions follow the list in subscribe(), and the count guards against a list that was
  // never filled. Adding an event means changing the list, the indices and the 6 together.
  if (tw::AdsService* sdk = sdk_.get(); sdk && subscriptions_.size() == 6) {
    sdk->sdkInitialized.unsubscribe(subscriptions_[0]);
    sdk->rewardedVideoLoaded.unsubscribe(subscriptions_[1]);
    sdk->rewardedVideoFailedToLoad.unsubscribe(subscriptions_[2]);
    sdk->rewardedVideoClosed.unsubscribe(subscriptions_[3]);
    sdk->rewardedVideoFailedToPlay.unsubscribe(subscriptions_[4]);
    sdk->rewardedVideoReceivedReward.unsubscribe(subscriptions_[5]);
  }
  subscriptions_.clear();
}

void RewardedVideoManager::onSDKInilized(const std::string& adUnit) {
  if (!started_) {
    // Units must be known to the SDK before they are requested.
    started_ = true;
    if (tw::AdsService* sdk = sdk_.get()) sdk->loadRewardedVideoPlugins(_rewardedAdUnits);
  }
  for (const std::string& unit : _rewardedAdUnits) requestVideo(unit);
  tw::Log::info("Request ads");
  tw::Log::info("Ads sdk initialized ", adUnit);
  // A second "initialised" must not start a second loop.
  if (sdkHandled_) return;
  sdkHandled_ = true;
  repeatAction(adsLoadRetryINterval, [this] { checkAdsUnitsIfLoaded(); }, tw::Clock::Realtime);
}

// Units whose load failed are picked up here, as onVideoFailedToLoad() only logs. At the default
// interval that can take up to 30 seconds.
void RewardedVideoManager::checkAdsUnitsIfLoaded() {
  if (tw::AdsService* sdk = sdk_.get())
    for (const std::string& unit : _rewardedAdUnits)
      if (!sdk->hasRewardedVideo(unit)) requestVideo(unit);
  tw::Log::info("Check ads unit is loaded");
}

void RewardedVideoManager::requestVideo(const std::string& unit) {
  if (tw::AdsService* sdk = sdk_.get()) sdk->requestRewardedVideo(unit, tw::RewardedVideoRequest{});
}

// Only a snapshot: show() tests the units again and shows nothing if none is ready by then.
bool RewardedVideoManager::hasAdLoaded() const {
  tw::AdsService* sdk = sdk_.get();
  if (!sdk) return false;
  for (const std::string& unit : _rewardedAdUnits)
    if (sdk->hasRewardedVideo(unit)) return true;
  return false;
}

// Without a requester the answer is not tied to the life of any object, so whatever the action
// captures must still be valid when the video ends.
void RewardedVideoManager::showRewardedVideo(Completion action) { show(std::move(action), nullptr); }

void RewardedVideoManager::showRewardedVideo(Completion action, const tw::Object& requester) {
  show(std::move(action), &requester);
}

void RewardedVideoManager::show(Completion action, const tw::Object* requester) {
  tw::AdsService* sdk = sdk_.get();
  if (!sdk) return;
  // The SDK would refuse a second video with "failed to play", and that answer would reach the
  // requester of the one on screen.
  if (isShowing()) {
    tw::Log::info("Rewarded video already showing; request ignored");
    return;
  }
  // List order decides: if the first of three units is not ready and the other two are, the second
  // is shown.
  for (const std::string& unit : _rewardedAdUnits) {
    if (!sdk->hasRewardedVideo(unit)) continue;
    // Held only now, for this advert: a request that shows nothing can never be answered later.
    actionComplete = std::move(action);
    requester_ = requester;
    // A weak reference to a destroyed object tests the same as one never set; this flag tells the
    // two apart in takeCompletion().
    hasRequester_ = requester != nullptr;
    showingUnit_ = unit;
    if (AdvertAudioMute* mute = AdvertAudioMute::onSdkManagerObject()) {
      mute->hold();
      muting_ = true;
    }
    tw::Log::info("Show rewarded video ", unit);
    // Called last, so that an answer raised during the call already finds the completion, the unit
    // and the audio hold in place.
    sdk->showRewardedVideo(unit);
    return;
  }
  tw::Log::info("No rewarded video ready");
}

// Another unit's event, or a second event for the same video, gets an empty completion and leaves
// the held state alone.
RewardedVideoManager::Completion RewardedVideoManager::takeCompletion(const std::string& unit) {
  if (unit != showingUnit_ || !actionComplete) return {};
  Completion taken = std::move(actionComplete);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly; the test
  // above relies on that.
  actionComplete = nullptr;
  if (hasRequester_ && !requester_) {
    tw::Log::info("Rewarded video answer dropped: its requester is gone");
    taken = nullptr;
  }
  requester_.reset();
  hasRequester_ = false;
  return taken;
}

void RewardedVideoManager::endShowing(const std::string& unit) {
  if (unit != showingUnit_) return;
  showingUnit_.clear();
  // Also stamped when a video failed to play. The interstitial cap measures its quiet time from
  // this value.
  lastVideoEndedAt_ = tw::Time::unscaledTimeAsDouble();
  if (muting_) {
    muting_ = false;
    if (AdvertAudioMute* mute = AdvertAudioMute::onSdkManagerObject()) mute->release();
  }
}

void RewardedVideoManager::onVideoLoaded(const std::string& unit) { tw::Log::info("Success loading ads ", unit); }

void RewardedVideoManager::onVideoFailedToLoad(const std::string& /*unit*/, const std::string& error) {
  tw::Log::info("Ads loading failed ", error);
}

void RewardedVideoManager::onVideoClosed(const std::string& unit) {
  // Closed without a reward: the requester gets no answer, and none is left for a later show.
  if (takeCompletion(unit)) tw::Log::info("Rewarded video closed before its reward");
  endShowing(unit);
  requestVideo(unit);
  tw::Log::info("Ads slosed ", unit);
}

void RewardedVideoManager::onVideoFailedToPlay(const std::string& unit, const std::string& error) {
  Completion completion = takeCompletion(unit);
  endShowing(unit);
  // Called from a local copy once the showing has ended, so the callback sees isShowing() false
  // and can ask for another video without its new completion being overwritten.
  if (completion) completion(false);
  requestVideo(unit);
  tw::Log::info("Failed playing ads ", unit, " ", error);
}

void RewardedVideoManager::onRewardReceived(const std::string& unit, const std::string& name, float amount) {
  // The video stays on screen (and the game silent) until it is closed.
  if (Completion completion = takeCompletion(unit)) completion(true);
  requestVideo(unit);
  tw::Log::info("Finished playing video ads ", unit, " ", name, " ", amount);
}

}  // namespace tarnwick
