// Start-up builds the ads SDK's manager object from the configuration table, once per launch.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/services/AdsService.h"
#include "support/HeadlessHarness.h"
#include "src/shop/AdsSdkManager.h"
#include "src/shop/RewardedVideoManager.h"

using namespace tarnwick;

TEST(AdsStartup, TheGameStartsTheSdkOnItsOwnPersistentObjectOncePerLaunch) {
  HeadlessHarness h(HeadlessHarness::Options{1.0f / 60.0f, 1, true});
  h.loadScene(0);
  tw::AdsService* sdk = tw::AdsService::instance();
  ASSERT_NE(sdk, nullptr);
  // The managers are looked up on the SDK's own object, so a non-null result shows that start-up
  // put them there.
  RewardedVideoManager* rewarded = RewardedVideoManager::onSdkManagerObject();
  ASSERT_NE(rewarded, nullptr);
  EXPECT_EQ(rewarded->_rewardedAdUnits.size(), 2u);
  ASSERT_NE(InsterstialAdsManager::onSdkManagerObject(), nullptr);
  EXPECT_EQ(InsterstialAdsManager::onSdkManagerObject()->_interstitialAdUnits.size(), 1u);
  // Initialising and loading take time, so three seconds are played before the SDK and the first
  // advert are expected to be ready.
  h.advance(3.0f);
  EXPECT_TRUE(sdk->isSdkInitialized());
  EXPECT_TRUE(rewarded->hasAdLoaded());

  // Scene loads keep the same object.
  h.loadScene(1);
  h.loadScene(0);
  h.step();
  // Comparing addresses shows that the object lived through both loads; a rebuilt one would have
  // lost its loaded adverts.
  EXPECT_EQ(tw::AdsService::instance(), sdk);
  EXPECT_EQ(RewardedVideoManager::onSdkManagerObject(), rewarded);
}

TEST(AdsStartup, ConfigurationKeepsOnlyRealAdUnitIdsAndCapDefaultsToEveryGameOver) {
  tw::LogCapture log;
  // Of the four rewarded entries one survives: "short" has the wrong length, 7 is no string, and
  // the last has 32 characters but starts with zz, which is not hexadecimal. The interstitial id
  // is well formed but stands alone instead of in an array, so that list ends up empty.
  const auto table = tw::Json::parse(R"({"ads": {
      "rewardedAdUnits": ["cbf9f24fafb8a085ad0818c401a56b9e", "short", 7, "zzf9f24fafb8a085ad0818c401a56b9e"],
      "interstitialAdUnits": "401d0599a22319179000ef6452625321",
      "interstitialCap": {"everyGameOvers": 0, "freeGameOvers": -3}}})",
                                     "test");
  ASSERT_TRUE(table);
  const AdsConfig config = readAdsConfig(*table);
  EXPECT_EQ(config.rewardedAdUnits, std::vector<std::string>{"cbf9f24fafb8a085ad0818c401a56b9e"});
  EXPECT_TRUE(config.interstitialAdUnits.empty());
  // Out-of-range caps are raised to their lowest legal value: 0 becomes 1, an advert at every game
  // over, and -3 becomes 0 free ones.
  EXPECT_EQ(config.interstitialCap.everyGameOvers, 1);
  EXPECT_EQ(config.interstitialCap.freeGameOvers, 0);
  EXPECT_TRUE(log.containsSubstring("ads.rewardedAdUnits holds an entry that is no 32-hex-digit ad unit id"));

  // A missing section is a valid setup: the lists are empty and the log says so.
  const AdsConfig none = readAdsConfig(tw::Json::Value::object());
  EXPECT_TRUE(none.rewardedAdUnits.empty());
  EXPECT_TRUE(log.contains("Configuration: no \"ads\" section; the game runs without adverts"));
}
