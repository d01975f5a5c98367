/*
 * Drives LocalAdsService through engine frames and compares the lines its events leave in one list
 * with the exact sequence expected. The fixture's make() puts a service into the current engine
 * and hooks recorders to its events, and step() runs the frames on which answers arrive. Tests
 * that need a ready SDK call initialiseWith() first; it empties the list, so what follows holds
 * only the effects of the test's own calls. A video must be requested and loaded before it can be
 * shown, and showing it uses it up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/services/LocalAdsService.h"

using namespace tw;

namespace {

const std::string kUnitA = "0123456789abcdef0123456789abcdef";
const std::string kUnitB = "fedcba9876543210fedcba9876543210";

// Records every event of the SDK as one line, in the order they arrive.
class AdsFixture : public ::testing::Test {
 protected:
  void SetUp() override { make(); }
  // A fresh SDK in the current engine, every event recorded.
  void make() {
    events.clear();
    GameObject* host = GameObject::create("AdsManager");
    ads = &host->addComponent<LocalAdsService>();
    // Counted in 0.1 s frames, a load takes about ten and initialisation about one. The waits of
    // 1.2 s and 0.3 s in the tests leave room for rounding.
    ads->loadDelay = 1.0f;
    ads->initDelay = 0.1f;
    // Plays the person at the advert, so a shown video ends without input. Tests of other endings
    // replace or reset it.
    ads->scriptedViewer = AdViewerAction::WatchToEnd;
    ads->sdkInitialized.subscribe([this](std::string u) { events.push_back("init " + u); });
    ads->rewardedVideoLoaded.subscribe([this](std::string u) { events.push_back("loaded " + u); });
    ads->rewardedVideoFailedToLoad.subscribe(
        [this](std::string u, std::string e) { events.push_back("load failed " + u + " " + e); });
    ads->rewardedVideoClosed.subscribe([this](std::string u) { events.push_back("closed " + u); });
    ads->rewardedVideoFailedToPlay.subscribe(
        [this](std::string u, std::string e) { events.push_back("play failed " + u + " " + e); });
    // The amount is cut to a whole number so that 100.0f reads "100" and not "100.000000" in the
    // recorded line.
    ads->rewardedVideoReceivedReward.subscribe([this](std::string u, std::string name, float amount) {
      events.push_back("reward " + u + " " + name + " " + std::to_string(static_cast<int>(amount)));
    });
    ads->interstitialLoaded.subscribe([this](std::string u) { events.push_back("i loaded " + u); });
    ads->interstitialFailed.subscribe([this](std::string u, std::string e) { events.push_back("i failed " + u + " " + e); });
    ads->interstitialDismissed.subscribe([this](std::string u) { events.push_back("i dismissed " + u); });
    ads->interstitialExpired.subscribe([this](std::string u) { events.push_back("i expired " + u); });
  }
  // Runs frames on Engine::instance() rather than the engine field, so an engine built inside a
  // test is stepped too. The small margin keeps rounding in the running sum from adding a frame:
  // 0.3 s gives t = 0, 0.1 and 0.2, three frames.
  void step(float seconds, float dt = 0.1f) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt) Engine::instance().frame(dt);
  }
  // Registers the units, then starts the SDK and waits past its 0.1 s delay. The final clear drops
  // the "init" line.
  void initialiseWith(std::vector<std::string> rewarded, std::vector<std::string> interstitial = {}) {
    ads->loadRewardedVideoPlugins(rewarded);
    ads->loadInterstitialPlugins(interstitial);
    ads->initializeSdk(kUnitA);
    step(0.3f);
    events.clear();
  }
  bool saw(const std::string& line) const { return std::find(events.begin(), events.end(), line) != events.end(); }

  Engine engine;
  // Points at the service from the latest make(); it must not be used once that service's object
  // or engine is gone.
  LocalAdsService* ads = nullptr;
  std::vector<std::string> events;
};

// Neither the flag nor the event may change inside the call; both wait for a later frame.
TEST_F(AdsFixture, SdkReportsInitialisationLaterWithTheGivenUnit) {
  ads->initializeSdk(kUnitA);
  EXPECT_FALSE(ads->isSdkInitialized());
  EXPECT_TRUE(events.empty());
  step(0.3f);
  EXPECT_TRUE(ads->isSdkInitialized());
  EXPECT_EQ(events, (std::vector<std::string>{"init " + kUnitA}));
  EXPECT_EQ(AdsService::instance(), ads);
}

TEST_F(AdsFixture, RequestsAreAnsweredAfterTheLoadDelay) {
  struct Case {
    const char* what;
    bool initialise;
    bool registered;
    float fillRate;
    bool failRequests;
    std::string expected;
  };
  // Each failing row differs from the "filled" row in one setting, so its error text can be traced
  // to that setting alone.
  const std::vector<Case> cases = {
      {"filled", true, true, 1.0f, false, "loaded " + kUnitA},
      {"no fill", true, true, 0.0f, false, "load failed " + kUnitA + " No fill"},
      {"told to fail", true, true, 1.0f, true, "load failed " + kUnitA + " Network error"},
      {"before init", false, true, 1.0f, false, "load failed " + kUnitA + " SDK not initialized"},
      {"unknown unit", true, false, 1.0f, false, "load failed " + kUnitA + " Ad unit not registered: " + kUnitA},
  };
  for (const Case& c : cases) {
    // A new engine per row keeps registrations and initialisation from leaking between rows. It
    // must exist before make(), which creates its object in the current engine.
    Engine e;
    make();
    ads->fillRate = c.fillRate;
    ads->failRequests = c.failRequests;
    if (c.registered) ads->loadRewardedVideoPlugins({kUnitA});
    if (c.initialise) {
      ads->initializeSdk(kUnitA);
      step(0.3f);
    }
    events.clear();
    ads->requestRewardedVideo(kUnitA);
    // Twice the load delay, so a second answer to the same request would also show up in the
    // comparison.
    step(2.0f);
    EXPECT_EQ(events, (std::vector<std::string>{c.expected})) << c.what;
    // True only if the expected line starts with "loaded"; "load failed ..." gives false, so a
    // failed request must leave no video.
    EXPECT_EQ(ads->hasRewardedVideo(kUnitA), c.expected.rfind("loaded", 0) == 0) << c.what;
  }
}

TEST_F(AdsFixture, AdvertsLoadAndPlayWhileTheGameClockStandsStill) {
  // Stopped before initialisation, so the init delay, the load and the playback must all advance
  // without scaled time.
  Time::setTimeScale(0.0f);
  initialiseWith({kUnitA});
  ads->requestRewardedVideo(kUnitA);
  step(1.2f);
  ASSERT_TRUE(ads->hasRewardedVideo(kUnitA));
  ads->showRewardedVideo(kUnitA);
  step(ads->videoLength + 0.5f);
  EXPECT_TRUE(saw("closed " + kUnitA));
  Time::setTimeScale(1.0f);
}

// The game re-requests from inside the reward event; that request must be honoured, and the
// reward must come before the video is closed.
TEST_F(AdsFixture, WatchingToTheEndSendsTheRewardThenClosed) {
  initialiseWith({kUnitA});
  ads->rewardName = "candies";
  ads->rewardAmount = 100.0f;
  // Subscribed after the fixture's recorder. The expected "reward" line before "request" therefore
  // also relies on handlers running in the order they were added.
  ads->rewardedVideoReceivedReward.subscribe([this](std::string u, std::string, float) {
    events.push_back("request " + u);
    ads->requestRewardedVideo(u);
  });
  ads->requestRewardedVideo(kUnitA);
  step(1.2f);
  ads->showRewardedVideo(kUnitA);
  EXPECT_FALSE(ads->hasRewardedVideo(kUnitA)) << "a shown video is spent";
  // Ends 0.3 s after the video, well short of the 1 s load, so the second "loaded" line is not in
  // the list yet.
  step(ads->videoLength + 0.3f);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded " + kUnitA, "reward " + kUnitA + " candies 100",
                                              "request " + kUnitA, "closed " + kUnitA}));
  step(1.2f);
  EXPECT_TRUE(ads->hasRewardedVideo(kUnitA)) << "the request made in the reward event loads";
}

TEST_F(AdsFixture, ClosingEarlySendsClosedWithoutReward) {
  initialiseWith({kUnitA});
  ads->scriptedViewer = AdViewerAction::CloseEarly;
  ads->requestRewardedVideo(kUnitA);
  step(1.2f);
  events.clear();
  ads->showRewardedVideo(kUnitA);
  // Waits beyond the full video length, so a reward sent late, at the normal end, would be caught.
  step(ads->videoLength + 1.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"closed " + kUnitA}));
  EXPECT_FALSE(ads->isShowing());
}

TEST_F(AdsFixture, CloseButtonWorksOnlyAfterItsDelay) {
  initialiseWith({kUnitA});
  ads->scriptedViewer.reset();  // a person at the card
  ads->requestRewardedVideo(kUnitA);
  step(1.2f);
  events.clear();
  ads->showRewardedVideo(kUnitA);
  // One second before the button unlocks: closeAdvert() must be ignored and the advert stay up.
  // The next 1.2 s pass the delay by about 0.2 s.
  step(ads->closeButtonDelay - 1.0f);
  EXPECT_FALSE(ads->canClose());
  ads->closeAdvert();
  EXPECT_TRUE(ads->isShowing());
  EXPECT_GT(ads->secondsLeft(), 0.0f);
  step(1.2f);
  EXPECT_TRUE(ads->canClose());
  // Takes effect at once: the advert is gone and "closed" is recorded with no frame in between.
  ads->closeAdvert();
  EXPECT_FALSE(ads->isShowing());
  EXPECT_EQ(events, (std::vector<std::string>{"closed " + kUnitA}));
}

TEST_F(AdsFixture, FailureToPlayIsReported) {
  // Both units are registered, but B is never requested, so its failure comes from the missing
  // video and not from an unknown unit.
  initialiseWith({kUnitA, kUnitB});
  // Nothing loaded: the show fails instead of leaving the requester waiting.
  ads->showRewardedVideo(kUnitB);
  step(0.2f);
  EXPECT_EQ(events, (std::vector<std::string>{"play failed " + kUnitB + " No video ready"}));

  ads->scriptedViewer = AdViewerAction::FailToPlay;
  ads->requestRewardedVideo(kUnitA);
  step(1.2f);
  events.clear();
  ads->showRewardedVideo(kUnitA);
  step(ads->videoLength + 1.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"play failed " + kUnitA + " Video failed to play"}));
  // A video that fails to play is spent as well; another show needs a new request.
  EXPECT_FALSE(ads->hasRewardedVideo(kUnitA));
}

TEST_F(AdsFixture, InterstitialIsDismissedAndExpiresWhenLeftUnshown) {
  initialiseWith({}, {kUnitB});
  ads->interstitialExpiry = 5.0f;
  ads->requestInterstitial(kUnitB);
  step(1.2f);
  ASSERT_TRUE(ads->isInterstitialReady(kUnitB));
  ads->showInterstitial(kUnitB);
  // The advert is dismissed without a close call, and the list shows no expiry for one that was
  // shown.
  step(ads->interstitialLength + 0.5f);
  EXPECT_EQ(events, (std::vector<std::string>{"i loaded " + kUnitB, "i dismissed " + kUnitB}));

  events.clear();
  ads->requestInterstitial(kUnitB);
  // About 1 s to load plus 5 s to expire makes 6 s, leaving 0.2 s to spare.
  step(1.2f + 5.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"i loaded " + kUnitB, "i expired " + kUnitB}));
  EXPECT_FALSE(ads->isInterstitialReady(kUnitB));
  // Shown with nothing loaded: nothing happens and nobody is told.
  events.clear();
  ads->showInterstitial(kUnitB);
  step(1.0f);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(ads->isShowing());
}

TEST_F(AdsFixture, AnAnswerDiesWithTheSdkObject) {
  initialiseWith({kUnitA});
  ads->requestRewardedVideo(kUnitA);
  // Destroyed while the request is still pending. The 2 s that follow outlast the load delay, so
  // an answer that survived its sender would be recorded.
  GameObject::destroy(&ads->gameObject());
  step(2.0f);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(AdsService::instance(), nullptr);
}

}  // namespace
