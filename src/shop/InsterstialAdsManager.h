#pragma once
// Keeps one full-screen interstitial advert loaded through the ads SDK and shows it when a run
// ends. Sits on the ads SDK's manager object; the run controller takes it from there at every
// game over and calls showInsterstialAds().
//
// The cap (from the configuration table) lets a publisher thin the adverts out without code:
// none in the first `freeGameOvers` game overs of a launch, then one every `everyGameOvers`
// game overs, and none within `quietSecondsAfterRewarded` of a rewarded video leaving the
// screen. The shipped values (0, 1, 0) ask for one at every game over.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tw {
class AdsService;
}

namespace tarnwick {

struct InterstitialCap {
  int freeGameOvers = 0;                  // game overs at the start of a launch with no interstitial
  int everyGameOvers = 1;                 // one interstitial per this many game overs (1: every one)
  float quietSecondsAfterRewarded = 0.0f;  // s of real time after a rewarded video with none
};

class InsterstialAdsManager : public tw::Component {
 public:
  // The interstitial units (32 hex digits each, from the configuration); only the first is used.
  std::vector<std::string> _interstitialAdUnits;
  float adsLoadRetryINterval = 30.0f;  // s of real time between load checks
  InterstitialCap cap;

  // The manager on the ads SDK's manager object, or null when the game runs without the SDK.
  static InsterstialAdsManager* onSdkManagerObject();

  // A game over: asks the SDK to show the first unit's interstitial unless the cap says no.
  void showInsterstialAds();
  // The SDK reports it is initialised: request the first unit and start the load check.
  void sdkInitialized();

  bool isShowing() const { return showing_; }
  // Game overs seen by showInsterstialAds since launch.
  int gameOversSeen() const { return gameOvers_; }

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  bool capAllows() const;
  void catchUpWithSdk();
  void checkAdsUnitsIfLoaded();
  void endShowing(const std::string& unit);
  void subscribe();
  void unsubscribe();
  const std::string& firstUnit() const;

  tw::Ref<tw::AdsService> sdk_;
  std::vector<int> subscriptions_;
  bool started_ = false;
  bool sdkHandled_ = false;
  bool showing_ = false;
  bool muting_ = false;
  int gameOvers_ = 0;
};

}  // namespace tarnwick
