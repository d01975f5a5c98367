// The two advert managers on the ads SDK's manager object, against the local SDK stand-in with a
// scripted viewer, stepped headless in real time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HeadlessHarness.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/services/LocalAdsService.h"
#include "src/shop/AdvertAudioMute.h"
#include "src/shop/InsterstialAdsManager.h"
#include "src/shop/RewardedVideoManager.h"

using namespace tarnwick;

namespace {

// Runs the two advert managers against a local ads service and checks what reaches a video's
// requester, the log and the audio mixer. build() puts the service and the managers on one object
// and, by default, initialises the SDK last; tests then change the scripted viewer or the fill
// rate and move time with h.advance(). Loading and playing finish as time is stepped, so a test
// that wants an advert ready advances first, and advances again before it reads the answers. Log
// lines are matched on their text, so rewording one in a manager breaks tests here.
const std::string kFirst = "00000000000000000000000000000001";
const std::string kSecond = "00000000000000000000000000000002";
const std::string kInterstitial = "0000000000000000000000000000000a";

class AdvertFixture : public ::testing::Test {
 protected:
  // The mixer is shared by the whole process, so a level left by one test would carry into the
  // next without these resets.
  void SetUp() override { tw::AudioMixer::instance().reset(); }
  void TearDown() override { tw::AudioMixer::instance().reset(); }

  // The SDK's manager object as start-up builds it; the SDK is initialised unless told not to.
  void build(bool initialise = true, bool managers = true) {
    object = tw::GameObject::create("AdsSdkManager");
    tw::GameObject::dontDestroyOnLoad(object);
    sdk = &object->addComponent<tw::LocalAdsService>();
    sdk->scriptedViewer = tw::AdViewerAction::WatchToEnd;
    // With these lengths a video watched to the end takes 3 s and an early close comes at 1 s,
    // which is why the tests wait 4 s and 1.5 s after a show.
    sdk->videoLength = 3.0f;
    sdk->closeButtonDelay = 1.0f;
    if (managers) addManagers();
    if (initialise) sdk->initializeSdk(kFirst);
  }
  void addManagers() {
    object->addComponent<AdvertAudioMute>();
    rewarded = &object->addComponent<RewardedVideoManager>();
    // List order is the order of preference: kSecond is shown when kFirst has no video ready.
    rewarded->_rewardedAdUnits = {kFirst, kSecond};
    interstitial = &object->addComponent<InsterstialAdsManager>();
    interstitial->_interstitialAdUnits = {kInterstitial};
  }
  // Shows a video and records every answer.
  void show() {
    rewarded->showRewardedVideo([this](bool ok) { answers.push_back(ok); });
  }
  static float masterDb() {
    float db = 0.0f;
    tw::AudioMixer::instance().getFloat("masterLevel", db);
    return db;
  }

  HeadlessHarness h;
  tw::GameObject* object = nullptr;
  tw::LocalAdsService* sdk = nullptr;
  RewardedVideoManager* rewarded = nullptr;
  InsterstialAdsManager* interstitial = nullptr;
  // A list instead of a flag, so that comparing with {true} proves both the value and that the
  // answer came once.
  std::vector<bool> answers;
};

TEST_F(AdvertFixture, ManagersAreFoundOnTheSdkObjectAndLoadEveryUnitOnceInitialised) {
  build();
  EXPECT_EQ(RewardedVideoManager::onSdkManagerObject(), rewarded);
  EXPECT_EQ(InsterstialAdsManager::onSdkManagerObject(), interstitial);
  h.advance(3.0f);
  EXPECT_TRUE(h.log().contains("Request ads"));
  EXPECT_TRUE(h.log().contains("Ads sdk initialized " + kFirst));
  EXPECT_TRUE(h.log().contains("Success loading ads " + kFirst));
  EXPECT_TRUE(h.log().contains("Success loading ads " + kSecond));
  EXPECT_TRUE(h.log().contains("Insterstial ads loaded " + kInterstitial));
  EXPECT_TRUE(rewarded->hasAdLoaded());
}

TEST_F(AdvertFixture, WithoutTheSdkNothingIsFoundAndNothingAnswers) {
  EXPECT_EQ(RewardedVideoManager::onSdkManagerObject(), nullptr);
  build(/*initialise=*/false);
  h.advance(35.0f);  // never initialised: nothing is requested, not even by a load check
  EXPECT_FALSE(rewarded->hasAdLoaded());
  EXPECT_EQ(h.log().count("Check ads unit is loaded"), 0);
  // With no video ready the callback is not called at all, not even with false, so a requester
  // must not wait for it.
  show();
  h.advance(5.0f);
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(h.log().contains("No rewarded video ready"));
}

TEST_F(AdvertFixture, ARewardAnswersTrueOnceAndALaterShowNeverReachesTheFirstRequester) {
  build();
  h.advance(3.0f);
  show();
  EXPECT_TRUE(h.log().contains("Show rewarded video " + kFirst));
  h.advance(4.0f);
  ASSERT_EQ(answers, std::vector<bool>{true});
  EXPECT_TRUE(h.log().contains("Finished playing video ads " + kFirst + " Reward 1"));
  EXPECT_TRUE(h.log().contains("Ads slosed " + kFirst));

  // The second show answers only its own requester.
  int second = 0;
  // Two units were loaded at the start and one show uses one, so a video is ready here even if the
  // first unit is still reloading.
  rewarded->showRewardedVideo([&second](bool) { ++second; });
  h.advance(4.0f);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(AdvertFixture, EarlyCloseAnswersNothingAndRequestsAgain) {
  build();
  // Set after build(), which would otherwise put the viewer back to WatchToEnd.
  sdk->scriptedViewer = tw::AdViewerAction::CloseEarly;
  h.advance(3.0f);
  show();
  h.advance(1.5f);  // closed at the close button's first moment
  EXPECT_TRUE(h.log().contains("Ads slosed " + kFirst));
  EXPECT_TRUE(answers.empty());
  h.advance(3.0f);
  EXPECT_TRUE(sdk->hasRewardedVideo(kFirst));  // requested again at the close
  // A reward for a later show reaches nobody from before.
  sdk->scriptedViewer = tw::AdViewerAction::WatchToEnd;
  // Had the closed show's callback been kept, this reward would push a true into answers.
  rewarded->showRewardedVideo([](bool) {});
  h.advance(4.0f);
  EXPECT_TRUE(answers.empty());
}

TEST_F(AdvertFixture, FailureToPlayAnswersFalseOnce) {
  build();
  h.advance(3.0f);
  sdk->scriptedViewer = tw::AdViewerAction::FailToPlay;
  show();
  h.advance(1.0f);
  EXPECT_EQ(answers, std::vector<bool>{false});
  // The line continues after the unit id with text this test does not pin, hence the substring
  // match.
  EXPECT_TRUE(h.log().containsSubstring("Failed playing ads " + kFirst + " "));
}

TEST_F(AdvertFixture, TheFirstReadyUnitInOrderIsShown) {
  build();
  // Although build() has already initialised the SDK, no time has passed, so this still applies to
  // the first requests.
  sdk->fillRate = 0.0f;  // the first round of requests finds no fill
  h.advance(3.0f);
  ASSERT_FALSE(rewarded->hasAdLoaded());
  sdk->fillRate = 1.0f;
  // Asks for kSecond alone. The test stays well under the 30 s load check, which would otherwise
  // request kFirst as well.
  sdk->requestRewardedVideo(kSecond);
  h.advance(3.0f);
  ASSERT_FALSE(sdk->hasRewardedVideo(kFirst));
  show();
  EXPECT_TRUE(h.log().contains("Show rewarded video " + kSecond));
  h.advance(4.0f);
  EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(AdvertFixture, AShowWhileOneIsOnScreenIsIgnoredAndCannotStealItsAnswer) {
  build();
  h.advance(3.0f);
  show();
  int intruder = 0;
  rewarded->showRewardedVideo([&intruder](bool) { ++intruder; });
  h.advance(4.0f);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(intruder, 0);
  EXPECT_TRUE(h.log().contains("Rewarded video already showing; request ignored"));
}

TEST_F(AdvertFixture, AnAnswerNeverReachesARequesterThatIsGone) {
  build();
  h.advance(3.0f);
  tw::GameObject* popup = tw::GameObject::create("revive_popup");
  // The second argument names the object the answer belongs to. The lambda itself touches just the
  // fixture, which is still alive, so it is the destroyed popup that must stop the answer.
  rewarded->showRewardedVideo([this](bool ok) { answers.push_back(ok); }, *popup);
  tw::GameObject::destroy(popup);
  h.advance(4.0f);
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(h.log().contains("Rewarded video answer dropped: its requester is gone"));
}

TEST_F(AdvertFixture, ASecondInitialisedEventStartsNoSecondLoadCheck) {
  build();
  h.advance(1.0f);
  sdk->sdkInitialized.raise(kFirst);  // the SDK says so again
  h.advance(30.0f);
  // One check per manager per 30 s.
  EXPECT_EQ(h.log().count("Check ads unit is loaded"), 2);
  h.advance(30.0f);
  // By 31 s both managers have checked once, by 61 s twice: 2, then 4. A second timer started by
  // the repeated event would push the count above that.
  EXPECT_EQ(h.log().count("Check ads unit is loaded"), 4);
}

TEST_F(AdvertFixture, AnSdkInitialisedBeforeTheManagersListenedCountsAsInitialised) {
  build(/*initialise=*/true, /*managers=*/false);
  h.advance(1.0f);
  ASSERT_TRUE(sdk->isSdkInitialized());
  // The initialised event has already gone by, so the managers have to ask the SDK for its state
  // instead of waiting.
  addManagers();
  h.advance(3.0f);
  EXPECT_TRUE(rewarded->hasAdLoaded());
  EXPECT_TRUE(sdk->isInterstitialReady(kInterstitial));
  h.advance(30.0f);
  EXPECT_EQ(h.log().count("Check ads unit is loaded"), 2);
}

TEST_F(AdvertFixture, UnsubscribingIsSafeWhicheverGoesFirst) {
  for (bool sdkFirst : {true, false}) {
    SCOPED_TRACE(sdkFirst ? "SDK destroyed first" : "managers destroyed first");
    build();
    h.advance(3.0f);
    if (sdkFirst) {
      // Removes the service component but leaves its object and the managers, so disabling them
      // below has to cope with an SDK that is gone.
      tw::GameObject::destroy(sdk);
      h.step();
      rewarded->setEnabled(false);
      interstitial->setEnabled(false);
      tw::GameObject::destroy(object);
      h.step();
    } else {
      tw::GameObject::destroy(rewarded);
      tw::GameObject::destroy(interstitial);
      h.step();
      // Events raised after the managers left reach nobody.
      sdk->sdkInitialized.raise(kFirst);
      sdk->rewardedVideoReceivedReward.raise(kFirst, "Reward", 1.0f);
      sdk->interstitialDismissed.raise(kInterstitial);
      EXPECT_TRUE(sdk->rewardedVideoReceivedReward.empty());
      EXPECT_TRUE(sdk->interstitialDismissed.empty());
      tw::GameObject::destroy(object);
      h.step();
    }
    h.advance(31.0f);  // no load check of a dead manager runs
  }
}

TEST_F(AdvertFixture, TheGameIsSilentWhileAnAdvertShows) {
  // A level other than the default 0 dB shows that the old value is put back, not merely reset.
  tw::AudioMixer::instance().setFloat("masterLevel", -6.0f);
  build();
  h.advance(3.0f);
  show();
  h.step();
  EXPECT_EQ(masterDb(), tw::AudioMixer::kSilenceDb);
  h.advance(4.0f);
  EXPECT_FALSE(rewarded->isShowing());
  EXPECT_EQ(masterDb(), -6.0f);

  interstitial->showInsterstialAds();
  h.step();
  EXPECT_EQ(masterDb(), tw::AudioMixer::kSilenceDb);
  h.advance(6.0f);
  EXPECT_TRUE(h.log().contains("Insterstial ads dissmissed " + kInterstitial));
  EXPECT_EQ(masterDb(), -6.0f);
}

TEST_F(AdvertFixture, EveryGameOverAsksForAnInterstitialEvenBeforeOneHasLoaded) {
  build();
  interstitial->showInsterstialAds();  // nothing loaded yet
  EXPECT_EQ(h.log().count("Show insterstial ads"), 1);
  EXPECT_EQ(masterDb(), 0.0f);  // nothing took the screen, so nothing was silenced
  h.advance(3.0f);
  for (int i = 0; i < 3; ++i) {
    interstitial->showInsterstialAds();
    h.advance(8.0f);
  }
  // One request with nothing loaded plus three in the loop makes 4, but the first showed nothing,
  // so there are 3 dismissals.
  EXPECT_EQ(h.log().count("Show insterstial ads"), 4);
  EXPECT_EQ(h.log().count("Insterstial ads dissmissed " + kInterstitial), 3);
}

TEST_F(AdvertFixture, AnExpiredInterstitialIsReplacedAtTheNextLoadCheckNotAtOnce) {
  build();
  // Loaded at about 2 s, the advert expires at about 7 s. It is still missing at 19 s, is
  // requested at 30 s, is back at about 32 s, and is read at 34 s, before it can expire again.
  sdk->interstitialExpiry = 5.0f;
  h.advance(3.0f);
  ASSERT_TRUE(sdk->isInterstitialReady(kInterstitial));
  h.advance(6.0f);
  EXPECT_TRUE(h.log().contains("Insterstial ads expired " + kInterstitial));
  h.advance(10.0f);
  EXPECT_FALSE(sdk->isInterstitialReady(kInterstitial));
  h.advance(15.0f);  // the check at 30 s requests it; it loads 2 s later
  EXPECT_TRUE(sdk->isInterstitialReady(kInterstitial));
}

// Which of eight game overs ask the SDK for an interstitial, per cap.
TEST_F(AdvertFixture, TheCapThinsInterstitialsOut) {
  struct Case {
    InterstitialCap cap;
    std::string shown;  // one character per game over: x shown, . skipped
  };
  // The braces hold free game overs, the interval, and quiet seconds. Game over n is shown when n
  // is past the free ones and n - free - 1 divides by the interval: {1, 2} skips the first, then
  // shows 2, 4, 6 and 8.
  const std::vector<Case> cases = {
      {{0, 1, 0.0f}, "xxxxxxxx"},  // as shipped: every game over
      {{2, 1, 0.0f}, "..xxxxxx"},
      {{0, 3, 0.0f}, "x..x..x."},
      {{1, 2, 0.0f}, ".x.x.x.x"},
  };
  build();
  for (const Case& c : cases) {
    interstitial->cap = c.cap;
    std::string shown;
    for (int i = 0; i < 8; ++i) {
      h.log().clear();
      const int before = interstitial->gameOversSeen();
      interstitial->showInsterstialAds();
      // Skipped game overs count too; otherwise the pattern would stall at the first skip.
      EXPECT_EQ(interstitial->gameOversSeen(), before + 1);
      shown += h.log().contains("Show insterstial ads") ? 'x' : '.';
    }
    EXPECT_EQ(shown, c.shown) << "free " << c.cap.freeGameOvers << " every " << c.cap.everyGameOvers;
    // Each case counts from a fresh launch.
    tw::GameObject::destroy(interstitial);
    h.step();
    // The count lives in the component, so a new one starts at zero. It also needs its unit list
    // again, while the cap is set at the top of the loop.
    interstitial = &object->addComponent<InsterstialAdsManager>();
    interstitial->_interstitialAdUnits = {kInterstitial};
  }
}

TEST_F(AdvertFixture, NoInterstitialStraightAfterARewardedVideoWhenTheCapSaysSo) {
  build();
  // The video ends at about 6 s. The request at 7 s falls inside the 20 quiet seconds and is
  // refused; the one at 27 s falls outside and goes through.
  interstitial->cap.quietSecondsAfterRewarded = 20.0f;
  h.advance(3.0f);
  show();
  h.advance(4.0f);  // the video has ended
  interstitial->showInsterstialAds();
  EXPECT_FALSE(h.log().contains("Show insterstial ads"));
  h.advance(20.0f);
  interstitial->showInsterstialAds();
  EXPECT_TRUE(h.log().contains("Show insterstial ads"));
}

}  // namespace
