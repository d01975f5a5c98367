/*
 * Drives the first configured unit through the ads SDK: events are subscribed on enable, plugins
 * are loaded, the unit is requested once the SDK is initialised, and a repeating check requests it
 * again when it is not ready. A game over passes the cap and then goes to the SDK's show call.
 * showing_ and muting_ record what that advert took, so that a dismissal, a failure or destruction
 * can give it back. start() and the SDK's event may come in either order; started_ and sdkHandled_
 * sort that out.
 */
#include "src/shop/InsterstialAdsManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/AdsService.h"
#include "src/shop/AdvertAudioMute.h"
#include "src/shop/RewardedVideoManager.h"

namespace tarnwick {

namespace {
// firstUnit() returns a reference, so its fallback for an empty list has to outlive the call.
const std::string kNoUnit;
}

InsterstialAdsManager* InsterstialAdsManager::onSdkManagerObject() {
  tw::AdsService* sdk = tw::AdsService::instance();
  return sdk ? sdk->gameObject().getComponent<InsterstialAdsManager>() : nullptr;
}

const std::string& InsterstialAdsManager::firstUnit() const {
  return _interstitialAdUnits.empty() ? kNoUnit : _interstitialAdUnits.front();
}

void InsterstialAdsManager::start() {
  started_ = true;
  if (tw::AdsService* sdk = sdk_.get()) sdk->loadInterstitialPlugins(_interstitialAdUnits);
  tw::Log::info("Loading interstitial plugins");
  catchUpWithSdk();
}

void InsterstialAdsManager::onEnable() {
  subscribe();
  if (started_) catchUpWithSdk();
}

void InsterstialAdsManager::onDisable() { unsubscribe(); }

// Destroyed with an advert up, the manager would never hear the dismissal, so the audio hold is
// given back here.
void InsterstialAdsManager::onDestroy() {
  unsubscribe();
  if (muting_) {
    muting_ = false;
    if (AdvertAudioMute* mute = AdvertAudioMute::onSdkManagerObject()) mute->release();
  }
}

// An SDK that finished initialising before this manager subscribed sent its event to nobody.
void InsterstialAdsManager::catchUpWithSdk() {
  tw::AdsService* sdk = sdk_.get();
  if (sdkHandled_ || !sdk || !sdk->isSdkInitialized()) return;
  tw::Log::info("Ads sdk was initialized before the interstitial manager listened");
  sdkInitialized();
}

void InsterstialAdsManager::subscribe() {
  // Runs while sdk_ still names the old SDK, so that the old ids are removed from the object that
  // issued them and no event is handled twice.
  unsubscribe();
  tw::AdsService* sdk = gameObject().getComponent<tw::AdsService>();
  if (!sdk) sdk = tw::AdsService::instance();
  sdk_ = sdk;
  if (!sdk) return;
  tw::Ref<InsterstialAdsManager> self(this);
  subscriptions_ = {
      sdk->sdkInitialized.subscribe([self](const std::string&) {
        if (self) self->sdkInitialized();
      }),
      sdk->interstitialLoaded.subscribe([self](const std::string& unit) {
        if (self) tw::Log::info("Insterstial ads loaded ", unit);
      }),
      sdk->interstitialFailed.subscribe([self](const std::string& unit, const std::string&) {
        if (!self) return;
        self->endShowing(unit);  // also the answer to one that failed to play
        tw::Log::info("Insterstial ads failed ", unit);
      }),
      sdk->interstitialDismissed.subscribe([self](const std::string& unit) {
        if (!self) return;
        self->endShowing(unit);
        // Asks at once, so the next advert need not wait for the periodic check.
        if (tw::AdsService* s = self->sdk_.get()) s->requestInterstitial(unit, "", "");
        tw::Log::info("Insterstial ads dissmissed ", unit);
      }),
      // No request here: the next load check replaces an expired advert.
      sdk->interstitialExpired.subscribe([self](const std::string& unit) {
        if (self) tw::Log::info("Insterstial ads expired ", unit);
      }),
  };
}

// Ids are matched by position to the list in subscribe(): index 2 is the failed event. A new event
// needs a change in both places and in the count, or nothing is unsubscribed at all.
void InsterstialAdsManager::unsubscribe() {
  if (tw::AdsService* sdk = sdk_.get(); sdk && subscriptions_.size() == 5) {
    sdk->sdkInitialized.unsubscribe(subscriptions_[0]);
    sdk->interstitialLoaded.unsubscribe(subscriptions_[1]);
    sdk->interstitialFailed.unsubscribe(subscriptions_[2]);
    sdk->interstitialDismissed.unsubscribe(subscriptions_[3]);
    sdk->interstitialExpired.unsubscribe(subscriptions_[4]);
  }
  subscriptions_.clear();
}

void InsterstialAdsManager::sdkInitialized() {
  tw::AdsService* sdk = sdk_.get();
  // The event came before start(): the units are loaded here first, so that the request below
  // follows the load.
  if (!started_) {
    started_ = true;
    if (sdk) sdk->loadInterstitialPlugins(_interstitialAdUnits);
  }
  if (sdk && !firstUnit().empty()) sdk->requestInterstitial(firstUnit(), "", "");
  tw::Log::info("Request ads");
  tw::Log::info("Ads sdk initialized");
  if (sdkHandled_) return;  // a second "initialised" starts no second loop
  sdkHandled_ = true;
  repeatAction(adsLoadRetryINterval, [this] { checkAdsUnitsIfLoaded(); }, tw::Clock::Realtime);
}

// This is also the retry after a failed load, since the failure handler requests nothing itself.
void InsterstialAdsManager::checkAdsUnitsIfLoaded() {
  tw::AdsService* sdk = sdk_.get();
  if (sdk && !firstUnit().empty() && !sdk->isInterstitialReady(firstUnit()))
    sdk->requestInterstitial(firstUnit(), "", "");
  tw::Log::info("Check ads unit is loaded");
}

// With freeGameOvers 2 and everyGameOvers 3, game overs 1 and 2 are refused, 3 gives (3 - 2 - 1) %
// 3 = 0 and passes, 4 and 5 are refused and 6 passes. One refused for the quiet time still counts,
// so the next chance is a whole step later.
bool InsterstialAdsManager::capAllows() const {
  if (gameOvers_ <= cap.freeGameOvers) return false;
  // A configured 0 would otherwise divide by zero in the remainder below.
  const int every = std::max(1, cap.everyGameOvers);
  if ((gameOvers_ - cap.freeGameOvers - 1) % every != 0) return false;
  if (cap.quietSecondsAfterRewarded > 0.0f)
    if (auto* rewarded = gameObject().getComponent<RewardedVideoManager>()) {
      if (rewarded->isShowing()) return false;
      const double ended = rewarded->lastVideoEndedAt();
      // A negative time means no video has ended yet. With 20 quiet seconds and a video ended at
      // 100, 115 is refused and 120 is allowed.
      if (ended >= 0.0 && tw::Time::unscaledTimeAsDouble() - ended < cap.quietSecondsAfterRewarded) return false;
    }
  return true;
}

void InsterstialAdsManager::showInsterstialAds() {
  tw::AdsService* sdk = sdk_.get();
  if (!sdk) return;
  ++gameOvers_;
  if (!capAllows()) {
    tw::Log::info("Insterstial ads skipped by the cap at game over ", gameOvers_);
    return;
  }
  // Asked without checking readiness first: what happens with nothing loaded is the SDK's
  // affair. Only a ready advert will take the screen, so only then is the game silenced.
  const std::string& unit = firstUnit();
  const auto* rewarded = gameObject().getComponent<RewardedVideoManager>();
  const bool screenFree = !showing_ && !(rewarded && rewarded->isShowing());
  if (screenFree && sdk->isInterstitialReady(unit)) {
    // Set before the show call, so that even a failure reported during that call finds the state
    // to undo.
    showing_ = true;
    if (AdvertAudioMute* mute = AdvertAudioMute::onSdkManagerObject()) {
      mute->hold();
      muting_ = true;
    }
  }
  sdk->showInterstitial(unit);
  tw::Log::info("Show insterstial ads");
}

// Events for another unit, or for an advert that never took the screen, change nothing; muting_
// lets one hold be released just once.
void InsterstialAdsManager::endShowing(const std::string& unit) {
  if (!showing_ || unit != firstUnit()) return;
  showing_ = false;
  if (muting_) {
    muting_ = false;
    if (AdvertAudioMute* mute = AdvertAudioMute::onSdkManagerObject()) mute->release();
  }
}

}  // namespace tarnwick
