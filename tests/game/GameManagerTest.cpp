/*
 * Checks what the game manager keeps in the key-value store and what it does at start-up, across
 * scene loads and when the app is paused. Tests use its getters and setters on one side and read
 * or plant raw values through kv() on the other, which fixes the key names and stored forms too.
 * Creating the manager has effects of its own: it counts a launch and cancels the last
 * notification, and a notification factory has to be set before gameManager() is called.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "support/GameHarness.h"
#include "engine/platform/KeyValueStore.h"
#include "src/game/GameManager.h"
#include "src/game/GameStats.h"

using namespace tarnwick;
using tarnwick::testing::GameHarness;

namespace {

tw::KeyValueStore& kv() { return tw::KeyValueStore::shared(); }

TEST(GameManager, FirstLaunchGivesEveryDefaultAndCountsTheLaunch) {
  GameHarness h;
  GameManager& gm = h.gameManager();
  EXPECT_EQ(gm.getHighScore(), 0);
  EXPECT_EQ(gm.getTotalCandyCount(), 0);
  EXPECT_EQ(gm.getVehicleIndexSelected(), 0);
  EXPECT_TRUE(gm.getVibrationONOFF());
  EXPECT_FLOAT_EQ(gm.getMusicLevel(), 1.0f);
  EXPECT_FLOAT_EQ(gm.getSFXLevel(), 1.0f);
  EXPECT_EQ(gm.getTutorialShown(), 0);
  EXPECT_FALSE(gm.getHasRatedApp());
  EXPECT_EQ(gm.getLastNotificationIdentifier(), 0);
  EXPECT_EQ(gm.getNumberTimesAppLaunched(), 1);
  EXPECT_EQ(gm.mCurrentGameState, STATE::MAIN_MENU);
  // Start-up cancels whatever identifier is stored, and on a first launch that is the default 0.
  EXPECT_TRUE(h.log().contains("cancel notification 0"));
  EXPECT_TRUE(h.log().contains("App launch counter 1"));
  EXPECT_EQ(GameManager::instance.get(), &gm);
}

TEST(GameManager, KeepsOneInstanceAndSurvivesSceneLoads) {
  GameHarness h;
  h.engine().scenes().registerScene(0, "empty", [](tw::Scene&) {});
  GameManager& gm = h.gameManager();
  tw::GameObject* second = tw::GameObject::create("GameManager");
  second->addComponent<GameManager>();
  h.step();
  EXPECT_EQ(GameManager::instance.get(), &gm);
  h.engine().scenes().loadSceneNow(0);
  h.step();
  // The checks below use gm by reference, so the test stops here if the instance is gone.
  ASSERT_NE(GameManager::instance.get(), nullptr);
  EXPECT_EQ(GameManager::instance.get(), &gm);
  // Both start-ups counted, as each GameManager counts at its creation.
  EXPECT_EQ(gm.getNumberTimesAppLaunched(), 2);
}

TEST(GameManager, HighScoreKeepsTheBestAndReportsOnlyStrictlyNewBests) {
  GameHarness h;
  GameManager& gm = h.gameManager();
  struct Case {
    int offered;
    bool newBest;
    int stored;
  };
  // The cases build on each other, so their order matters: the second 120 only equals the stored
  // best and is not a new one, while 121 beats it by one.
  const std::vector<Case> cases = {{120, true, 120}, {120, false, 120}, {80, false, 120}, {121, true, 121}};
  for (const Case& c : cases) {
    EXPECT_EQ(gm.setHighScore(c.offered), c.newBest) << c.offered;
    EXPECT_EQ(gm.getHighScore(), c.stored) << c.offered;
  }
}

TEST(GameManager, CandyBalanceHasNoFloorAndIsWrittenAtOnce) {
  GameHarness h;
  GameManager& gm = h.gameManager();
  gm.updateTotalCandyCount(25);
  gm.updateTotalCandyCount(-25);
  EXPECT_EQ(gm.getTotalCandyCount(), 0);
  gm.updateTotalCandyCount(-3);
  // A missing key would read as 99, so -3 shows the balance was stored with no separate save call.
  EXPECT_EQ(kv().getInt("candy_count", 99), -3);
}

TEST(GameManager, CountersAndTheBalanceSaturateInsteadOfWrapping) {
  // A stored 2147483647 wrapped to a negative balance on the next candy (and aborted the
  // sanitizer build); a count stored beyond 32 bits reads as the largest one.
  GameHarness h;
  GameManager& gm = h.gameManager();
  kv().setInt("candy_count", INT32_MAX);
  gm.updateTotalCandyCount(1);
  EXPECT_EQ(gm.getTotalCandyCount(), INT32_MAX);
  GameStats run;
  // One below the maximum, so adding 5 would overflow by 4 without the clamp.
  run.candyCount = INT32_MAX - 1;
  run.updateCandyCount(5);
  EXPECT_EQ(run.candyCount, INT32_MAX);
  EXPECT_EQ(gm.getTotalCandyCount(), INT32_MAX);
  kv().setInt("candy_count", INT32_MIN + 2);
  // The exact result would lie 23 below the smallest 32-bit value, so the balance stops at that
  // value.
  gm.updateTotalCandyCount(-25);
  EXPECT_EQ(gm.getTotalCandyCount(), INT32_MIN);

  kv().setInt("number_times_opened", INT32_MAX);
  h.relaunch();
  // Called for the launch it counts at creation, not for its result.
  h.gameManager();
  EXPECT_EQ(kv().getInt("number_times_opened"), INT32_MAX);
}

TEST(GameManager, StoredFlagsReadAsTheyWouldOnADevice) {
  GameHarness h;
  GameManager& gm = h.gameManager();
  struct Case {
    int stored;
    bool vibration;
    bool rated;
  };
  // The two flags read the same integer differently: vibration is on only for exactly 1, while
  // rated holds for anything but 0. That is why 2 and -1 give false for one and true for the
  // other.
  for (const Case& c : {Case{1, true, true}, Case{0, false, false}, Case{2, false, true}, Case{-1, false, true}}) {
    kv().setInt("vibration_on_off", c.stored);
    kv().setInt("has_rated_app", c.stored);
    EXPECT_EQ(gm.getVibrationONOFF(), c.vibration) << c.stored;
    EXPECT_EQ(gm.getHasRatedApp(), c.rated) << c.stored;
  }
  gm.setVibrationONOFF(true);
  EXPECT_EQ(kv().getInt("vibration_on_off"), 1);
  gm.setHasRatedApp(false);
  // The fallback of 7 tells a stored 0 from a key that was never written.
  EXPECT_EQ(kv().getInt("has_rated_app", 7), 0);
}

TEST(GameManager, SettersWriteTheirKeys) {
  GameHarness h;
  GameManager& gm = h.gameManager();
  gm.setVehicleIndexSelected(3);
  gm.setMusicLevel(0.25f);
  gm.setSFXLevel(0.5f);
  gm.setTutorialShown(tutorialBit(TUTORIAL_DIR::LEFT) | tutorialBit(TUTORIAL_DIR::DOWN));
  gm.setLastNotificationIdentifier(42);
  EXPECT_EQ(kv().getInt("selected_vehicle"), 3);
  EXPECT_FLOAT_EQ(kv().getFloat("music_level"), 0.25f);
  EXPECT_FLOAT_EQ(kv().getFloat("sfx_level"), 0.5f);
  // 18 is 16 + 2, one bit for each of the two directions, so a single integer holds the set of
  // hints shown.
  EXPECT_EQ(kv().getInt("tutorial_shown"), 18);
  EXPECT_EQ(kv().getInt("last_notification_identifier"), 42);
  EXPECT_TRUE(h.log().contains("Tutorial shown 18"));
}

// Records calls in order instead of showing anything, and hands out identifiers from 101 upwards.
struct FakeFront : GameNotificationManager {
  std::vector<std::string> calls;
  std::vector<DeliveryTime> times;
  int nextId = 100;
  void requestPermission() override { calls.push_back("permission"); }
  void createNotification(const std::string& title, const std::string& message, DeliveryTime t) override {
    calls.push_back("create " + title + " / " + message);
    times.push_back(t);
    // The front has to report the new identifier back, because the manager cancels by the stored
    // one. Without this the second round would cancel 0 again instead of 101.
    GameManager::instance->setLastNotificationIdentifier(++nextId);
  }
  void cancelNotificationIfDelivered(int id) override { calls.push_back("cancel " + std::to_string(id)); }
};

TEST(GameManager, BackgroundAndBackScheduleTwiceCancellingTheFirst) {
  auto front = std::make_shared<FakeFront>();
  // The lambda shares ownership of front, so the test can still read the recorded calls after the
  // manager has used it.
  GameManager::notificationFrontFactory = [front] { return front; };
  GameHarness h;
  GameManager& gm = h.gameManager();
  // Taken before either pause event, so the second delivery time cannot be less than six days
  // after it. The extra minute in the upper bound covers the time the test itself takes.
  const auto before = std::chrono::system_clock::now();
  h.engine().sendApplicationPause(true);
  h.engine().sendApplicationPause(false);
  GameManager::notificationFrontFactory = nullptr;

  // Start-up gives the permission request and the first cancel 0. Going to the background cancels
  // 0 again and creates 101; coming back cancels 101 and creates 102, so both directions schedule
  // and only the newest notification stays pending.
  const std::vector<std::string> want = {"permission",
                                         "cancel 0",
                                         "cancel 0",
                                         "create Catch the bus / Hurry the school bus is leaving..",
                                         "cancel 101",
                                         "create Catch the bus / Hurry the school bus is leaving.."};
  EXPECT_EQ(front->calls, want);
  EXPECT_EQ(gm.getLastNotificationIdentifier(), 102);
  ASSERT_EQ(front->times.size(), 2u);
  const auto due = front->times[1] - before;
  EXPECT_GE(due, std::chrono::hours(24 * 6));
  EXPECT_LT(due, std::chrono::hours(24 * 6) + std::chrono::minutes(1));
  EXPECT_EQ(h.log().count("cancel notification 101"), 1);
  EXPECT_TRUE(h.log().containsSubstring("Show notification at "));
  EXPECT_TRUE(h.log().containsSubstring("Create notification "));
}

TEST(GameManager, WithoutANotificationFrontPausingOnlyLogs) {
  // The factory is set but returns an empty pointer, so a manager without a front must still start
  // and take a pause. The time is logged, and the missing "Create notification" line shows that
  // nothing was scheduled.
  GameManager::notificationFrontFactory = [] { return std::shared_ptr<GameNotificationManager>(); };
  GameHarness h;
  h.gameManager();
  GameManager::notificationFrontFactory = nullptr;
  h.engine().sendApplicationPause(true);
  EXPECT_TRUE(h.log().containsSubstring("Show notification at "));
  EXPECT_FALSE(h.log().containsSubstring("Create notification "));
}

}  // namespace
