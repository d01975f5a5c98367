#pragma once
// The ads SDK as the game sees it: rewarded video units and interstitial units by identifier.
// Every answer (initialised, loaded, failed, closed, reward...) arrives later, on the main
// thread, through the events below; subscribe while enabled and unsubscribe when disabled.
//
// The SDK lives as a component on a scene object (its manager instance); instance() is the live
// one, or null when the game runs without adverts.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace tw {

// What a rewarded video request may carry; the defaults say "nothing" to the network.
struct RewardedVideoRequest {
  static constexpr double kNoLocation = 99999.0;  // the SDK's value for "no location given"
  std::string keywords;
  std::string userDataKeywords;
  std::string customerId;
  std::vector<std::pair<std::string, std::string>> mediationSettings;
  double latitude = kNoLocation;   // degrees
  double longitude = kNoLocation;  // degrees
};

class AdsService : public Component {
 public:
  AdsService();
  static AdsService* instance() { return current_.get(); }

  // Starts the SDK; sdkInitialized(adUnit) follows.
  virtual void initializeSdk(const std::string& anyAdUnit) = 0;
  virtual bool isSdkInitialized() const = 0;
  // Makes the units known to the SDK; requests for other units fail to load.
  virtual void loadRewardedVideoPlugins(const std::vector<std::string>& adUnits) = 0;
  virtual void loadInterstitialPlugins(const std::vector<std::string>& adUnits) = 0;

  // Rewarded video: request -> loaded | failed to load; show -> reward received? then closed,
  // or failed to play.
  virtual void requestRewardedVideo(const std::string& adUnit, const RewardedVideoRequest& request = {}) = 0;
  virtual bool hasRewardedVideo(const std::string& adUnit) const = 0;
  virtual void showRewardedVideo(const std::string& adUnit, const std::string& customData = "") = 0;

  // Interstitial: request -> loaded | failed; a loaded one may expire; show -> dismissed.
  virtual void requestInterstitial(const std::string& adUnit, const std::string& keywords = "",
                                   const std::string& userDataKeywords = "") = 0;
  virtual bool isInterstitialReady(const std::string& adUnit) const = 0;
  virtual void showInterstitial(const std::string& adUnit) = 0;

  Event<std::string> sdkInitialized;                                // ad unit given at initialisation
  Event<std::string> rewardedVideoLoaded;                           // unit
  Event<std::string, std::string> rewardedVideoFailedToLoad;        // unit, error
  Event<std::string> rewardedVideoClosed;                           // unit
  Event<std::string, std::string> rewardedVideoFailedToPlay;        // unit, error
  Event<std::string, std::string, float> rewardedVideoReceivedReward;  // unit, reward name, amount
  Event<std::string> interstitialLoaded;                            // unit
  Event<std::string, std::string> interstitialFailed;               // unit, error
  Event<std::string> interstitialDismissed;                         // unit
  Event<std::string> interstitialExpired;                           // unit

 private:
  static inline Ref<AdsService> current_;
};

}  // namespace tw
