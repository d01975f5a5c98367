#pragma once
// The ads SDK on this machine: a simulated network fills each request after a short delay (with
// a fill rate, or told to fail), and showing draws a full-screen advert card with a countdown
// whose close button appears after a few seconds. Watching a rewarded video to its end sends the
// reward and then closed; closing it early sends closed alone.
//
// Rewarded video unit, frame by frame:
//   Idle --request--> Loading --loadDelay--> Ready (loaded) | Idle (failed to load)
//   Ready --show--> Showing --videoLength--> reward received --close--> Idle (closed)
//   Showing --close before the end--> Idle (closed, no reward)
//   show while not Ready -> failed to play, next frame
// Interstitials follow the same path without a reward, end in dismissed, and a Ready one
// expires after interstitialExpiry.
//
// Headless and in tests no card is drawn: scriptedViewer stands in for the person watching.
// All waiting is in real time, so adverts load and play while the game clock stands still.

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "engine/core/Object.h"
#include "engine/services/AdsService.h"

namespace tw {

class GameObject;

enum class AdViewerAction { WatchToEnd, CloseEarly, FailToPlay };

class LocalAdsService : public AdsService {
 public:
  float initDelay = 0.5f;              // s from initializeSdk to sdkInitialized
  float loadDelay = 2.0f;              // s from a request to loaded or failed
  float fillRate = 1.0f;               // chance in [0, 1] that a request fills
  bool failRequests = false;           // every request fails to load
  float videoLength = 15.0f;           // s of a rewarded video
  float interstitialLength = 5.0f;     // s of an interstitial
  float closeButtonDelay = 5.0f;       // s into a rewarded video before it can be closed
  float interstitialCloseDelay = 3.0f;  // s into an interstitial before it can be closed
  float interstitialExpiry = 4.0f * 3600.0f;  // s a loaded interstitial stays valid
  std::string rewardName = "Reward";
  float rewardAmount = 1.0f;
  uint32_t seed = 1;                   // the network's own generator; leaves tw::Random alone
  // When set, no card is drawn and this is what the viewer does with every advert shown.
  std::optional<AdViewerAction> scriptedViewer;

  void initializeSdk(const std::string& anyAdUnit) override;
  bool isSdkInitialized() const override { return initialized_; }
  void loadRewardedVideoPlugins(const std::vector<std::string>& adUnits) override;
  void loadInterstitialPlugins(const std::vector<std::string>& adUnits) override;
  void requestRewardedVideo(const std::string& adUnit, const RewardedVideoRequest& request = {}) override;
  bool hasRewardedVideo(const std::string& adUnit) const override;
  void showRewardedVideo(const std::string& adUnit, const std::string& customData = "") override;
  void requestInterstitial(const std::string& adUnit, const std::string& keywords = "",
                           const std::string& userDataKeywords = "") override;
  bool isInterstitialReady(const std::string& adUnit) const override;
  void showInterstitial(const std::string& adUnit) override;

  // The advert on screen, for the card and for tests.
  bool isShowing() const { return playing_.has_value(); }
  bool showingRewarded() const { return playing_ && playing_->rewarded; }
  const std::string& showingUnit() const;
  float secondsLeft() const;
  bool canClose() const;
  // The card's close button; ignored until canClose().
  void closeAdvert();

  void update() override;
  void onDestroy() override;

 private:
  enum class UnitState { Idle, Loading, Ready };
  struct Unit {
    UnitState state = UnitState::Idle;
    uint64_t generation = 0;  // a load answer for an older request is ignored
    double loadedAt = 0.0;    // unscaled s
  };
  struct Playback {
    std::string unit;
    bool rewarded = false;
    float elapsed = 0.0f;  // s
    bool rewardSent = false;
  };

  void request(std::map<std::string, Unit>& units, const std::string& adUnit, bool rewarded);
  void finishLoad(const std::string& adUnit, bool rewarded, uint64_t generation);
  void startPlayback(const std::string& adUnit, bool rewarded);
  void endPlayback();
  void expireInterstitials();
  void openCard();
  void closeCard();

  bool initialized_ = false;
  bool initializing_ = false;
  std::map<std::string, Unit> rewarded_;
  std::map<std::string, Unit> interstitials_;
  std::optional<Playback> playing_;
  std::optional<std::mt19937> rng_;  // seeded at first use, after the fields are set
  Ref<GameObject> card_;
};

}  // namespace tw
