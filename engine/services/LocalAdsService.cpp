/*
 * Simulates an ad network inside the game, with timers in place of servers. A unit must be
 * registered after which a request takes it from Idle to Loading, and finishLoad() makes it Ready
 * or Idle again. Showing a Ready unit spends it and starts the single playback, which update()
 * advances until the viewer or a script ends it. Delays and playback run on real time, so a change
 * of the game's time scale does not affect them.
 */
#include "engine/services/LocalAdsService.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/AdvertCard.h"

namespace tw {

namespace {
// showingUnit() returns a reference, so the empty answer needs a string that outlives the call.
const std::string kNone;
}

// The card is a root object of its own and would otherwise stay on screen after the service is
// gone.
void LocalAdsService::onDestroy() { closeCard(); }

void LocalAdsService::initializeSdk(const std::string& anyAdUnit) {
  // Also covers the wait before the answer, so a second call cannot raise sdkInitialized twice.
  if (initialized_ || initializing_) {
    Log::info("LocalAdsService: SDK already initialised");
    return;
  }
  initializing_ = true;
  delayAction(
      initDelay,
      [this, anyAdUnit] {
        initializing_ = false;
        initialized_ = true;
        sdkInitialized.raise(anyAdUnit);
      },
      Clock::Realtime);
}

void LocalAdsService::loadRewardedVideoPlugins(const std::vector<std::string>& adUnits) {
  // try_emplace leaves a known unit as it is, so registering it again does not lose a loaded
  // advert.
  for (const std::string& u : adUnits) rewarded_.try_emplace(u);
}

void LocalAdsService::loadInterstitialPlugins(const std::vector<std::string>& adUnits) {
  for (const std::string& u : adUnits) interstitials_.try_emplace(u);
}

void LocalAdsService::requestRewardedVideo(const std::string& adUnit, const RewardedVideoRequest& /*request*/) {
  request(rewarded_, adUnit, true);
}

void LocalAdsService::requestInterstitial(const std::string& adUnit, const std::string& /*keywords*/,
                                          const std::string& /*userDataKeywords*/) {
  request(interstitials_, adUnit, false);
}

// Every answer goes out on a later frame, as a real network's would.
void LocalAdsService::request(std::map<std::string, Unit>& units, const std::string& adUnit, bool rewarded) {
  // Captures by value, because the answer is raised after request() has returned and its arguments
  // may be gone.
  auto fail = [this, adUnit, rewarded](std::string error) {
    delayAction(
        0.0f,
        [this, adUnit, rewarded, error] {
          if (rewarded)
            rewardedVideoFailedToLoad.raise(adUnit, error);
          else
            interstitialFailed.raise(adUnit, error);
        },
        Clock::Realtime);
  };
  if (!initialized_) return fail("SDK not initialized");
  auto it = units.find(adUnit);
  if (it == units.end()) return fail("Ad unit not registered: " + adUnit);
  Unit& unit = it->second;
  // Loading or loaded: the request is already answered or about to be.
  if (unit.state != UnitState::Idle) return;
  unit.state = UnitState::Loading;
  // The number travels with the timer, and finishLoad() ignores a timer whose number is no longer
  // the unit's latest.
  const uint64_t generation = ++unit.generation;
  delayAction(loadDelay, [this, adUnit, rewarded, generation] { finishLoad(adUnit, rewarded, generation); },
              Clock::Realtime);
}

void LocalAdsService::finishLoad(const std::string& adUnit, bool rewarded, uint64_t generation) {
  auto& units = rewarded ? rewarded_ : interstitials_;
  auto it = units.find(adUnit);
  if (it == units.end() || it->second.generation != generation || it->second.state != UnitState::Loading) return;
  Unit& unit = it->second;
  // Created at the first load that finishes; changing the seed after that has no effect.
  if (!rng_) rng_.emplace(seed);
  // The draw lies between 0 and 1, so a fillRate of 0.7 fills about seven loads in ten and 0 fills
  // none. With failRequests set no number is drawn, so the random sequence does not move on.
  const bool filled = !failRequests && std::uniform_real_distribution<float>(0.0f, 1.0f)(*rng_) < fillRate;
  if (!filled) {
    // The state changes before the event goes out, so a handler may request the same unit again at
    // once.
    unit.state = UnitState::Idle;
    const std::string error = failRequests ? "Network error" : "No fill";
    if (rewarded)
      rewardedVideoFailedToLoad.raise(adUnit, error);
    else
      interstitialFailed.raise(adUnit, error);
    return;
  }
  unit.state = UnitState::Ready;
  // The starting point for expireInterstitials().
  unit.loadedAt = Time::unscaledTimeAsDouble();
  if (rewarded)
    rewardedVideoLoaded.raise(adUnit);
  else
    interstitialLoaded.raise(adUnit);
}

bool LocalAdsService::hasRewardedVideo(const std::string& adUnit) const {
  auto it = rewarded_.find(adUnit);
  return it != rewarded_.end() && it->second.state == UnitState::Ready;
}

bool LocalAdsService::isInterstitialReady(const std::string& adUnit) const {
  auto it = interstitials_.find(adUnit);
  return it != interstitials_.end() && it->second.state == UnitState::Ready;
}

void LocalAdsService::showRewardedVideo(const std::string& adUnit, const std::string& /*customData*/) {
  // The requester waits for an answer, so a video that cannot play says so.
  std::string error;
  if (playing_) error = "Another advert is showing";
  else if (!hasRewardedVideo(adUnit)) error = "No video ready";
  else if (scriptedViewer == AdViewerAction::FailToPlay) error = "Video failed to play";
  if (!error.empty()) {
    // A unit still Loading is left alone and its load carries on. A Ready one is spent even when
    // the refusal came from another advert playing, unlike an interstitial, which stays Ready in
    // that case.
    if (auto it = rewarded_.find(adUnit); it != rewarded_.end() && it->second.state == UnitState::Ready)
      it->second.state = UnitState::Idle;  // a video that failed to play is spent
    delayAction(0.0f, [this, adUnit, error] { rewardedVideoFailedToPlay.raise(adUnit, error); }, Clock::Realtime);
    return;
  }
  startPlayback(adUnit, true);
}

void LocalAdsService::showInterstitial(const std::string& adUnit) {
  if (playing_) {
    Log::info("LocalAdsService: an advert is already showing; interstitial ", adUnit, " not shown");
    return;
  }
  if (!isInterstitialReady(adUnit)) {
    Log::info("LocalAdsService: no interstitial ready for ", adUnit);
    return;
  }
  // An empty scriptedViewer compares unequal here, so a real viewer never takes this branch.
  if (scriptedViewer == AdViewerAction::FailToPlay) {
    interstitials_[adUnit].state = UnitState::Idle;
    delayAction(0.0f, [this, adUnit] { interstitialFailed.raise(adUnit, "Interstitial failed to play"); },
                Clock::Realtime);
    return;
  }
  startPlayback(adUnit, false);
}

void LocalAdsService::startPlayback(const std::string& adUnit, bool rewarded) {
  // Shown once: the unit needs a fresh request afterwards.
  (rewarded ? rewarded_ : interstitials_)[adUnit].state = UnitState::Idle;
  // Set before openCard(), because the card reads the playback state while it is being built.
  playing_ = Playback{adUnit, rewarded, 0.0f, false};
  // A scripted viewer needs no card; update() ends the playback for it.
  if (!scriptedViewer) openCard();
}

const std::string& LocalAdsService::showingUnit() const { return playing_ ? playing_->unit : kNone; }

float LocalAdsService::secondsLeft() const {
  if (!playing_) return 0.0f;
  const float length = playing_->rewarded ? videoLength : interstitialLength;
  // Held at 0, since elapsed can pass the length by part of a frame.
  return std::max(0.0f, length - playing_->elapsed);
}

bool LocalAdsService::canClose() const {
  if (!playing_) return false;
  const float delay = playing_->rewarded ? closeButtonDelay : interstitialCloseDelay;
  // The second test covers a delay longer than the advert: with a 5 s delay on a 3 s advert,
  // closing is allowed at 3 s.
  return playing_->elapsed >= delay || secondsLeft() <= 0.0f;
}

void LocalAdsService::closeAdvert() {
  // Ignores calls that come too early or with nothing playing, which also guarantees endPlayback()
  // a playback to read.
  if (!canClose()) return;
  endPlayback();
}

void LocalAdsService::endPlayback() {
  // Needs a running playback. The copy keeps the unit's name for the event after the playback is
  // cleared.
  const Playback ended = *playing_;
  // Playback and card both go before the event, so a handler can start the next advert straight
  // away without being refused or having its new card destroyed.
  playing_.reset();
  closeCard();
  if (ended.rewarded)
    rewardedVideoClosed.raise(ended.unit);
  else
    interstitialDismissed.raise(ended.unit);
}

void LocalAdsService::update() {
  // Comes before the early return, because loaded interstitials age whether or not an advert is
  // playing.
  expireInterstitials();
  if (!playing_) return;
  playing_->elapsed += Time::unscaledDeltaTime();
  // The reward goes out the moment the video has played to its end, before the viewer closes.
  if (playing_->rewarded && !playing_->rewardSent && secondsLeft() <= 0.0f) {
    // Set before the event, so the reward goes out once per playback.
    playing_->rewardSent = true;
    // Copied because a handler may close the advert, which destroys the playback holding the name;
    // the check after the event is there for the same reason.
    const std::string unit = playing_->unit;
    rewardedVideoReceivedReward.raise(unit, rewardName, rewardAmount);
    if (!playing_) return;
  }
  if (!scriptedViewer) return;
  // Any action other than WatchToEnd leaves as soon as closing is allowed. With a 15 s video and a
  // 5 s close delay, that is at 5 s, with no reward sent.
  const bool done = *scriptedViewer == AdViewerAction::WatchToEnd ? secondsLeft() <= 0.0f : canClose();
  if (done) endPlayback();
}

void LocalAdsService::expireInterstitials() {
  const double now = Time::unscaledTimeAsDouble();
  for (auto& [unit, state] : interstitials_) {
    // With an expiry of 60 s, a unit loaded at 100 s lapses in the first update at or after 160 s.
    // One being shown is already Idle and cannot expire.
    if (state.state != UnitState::Ready || now - state.loadedAt < interstitialExpiry) continue;
    state.state = UnitState::Idle;
    interstitialExpired.raise(unit);
  }
}

void LocalAdsService::openCard() {
  // Removes a card left from before, so there is never more than one.
  closeCard();
  card_ = AdvertCard::open(*this);
}

void LocalAdsService::closeCard() {
  if (GameObject* card = card_.get()) GameObject::destroy(card);
  card_.reset();
}

}  // namespace tw
