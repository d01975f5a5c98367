/*
 * Follows analytics events from analytics::send to the list kept by a local service, and checks
 * the start-up component that decides whether they are collected. The component looks into the
 * service's dependency status, and its answer comes only as the harness advances time. An
 * available service gets collection switched on and the waiting action run; an unavailable one
 * gets an error line instead. Sending does not wait for that answer: events are stored either way,
 * and a flag on each tells whether it was collected.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/services/LocalAnalyticsService.h"
#include "engine/services/LocalServices.h"
#include "src/services/AnalyticsEvents.h"
#include "src/services/cloudGameAnalytics.h"
#include "support/GameHarness.h"

using namespace tarnwick;
using tarnwick::testing::GameHarness;

namespace {

using Triple = std::tuple<std::string, std::string, std::string>;

// Keeps the order of sending and leaves out the collected flag, so one comparison covers the
// names, the order and the number of events.
std::vector<Triple> stored(tw::LocalAnalyticsService& service) {
  std::vector<Triple> out;
  for (const tw::AnalyticsEvent& e : service.events()) out.emplace_back(e.name, e.parameter, e.value);
  return out;
}

// Puts the local service on an object of its own and sets the status it will report before a
// start-up component can ask for it. startUp() is separate so that a test can send events with no
// check under way; each call adds another component.
struct AnalyticsScene {
  explicit AnalyticsScene(int status) {
    host = tw::GameObject::create("services");
    // The cast is unchecked: it relies on installAnalytics having created a LocalAnalyticsService.
    service = static_cast<tw::LocalAnalyticsService*>(&tw::LocalServices::installAnalytics(*host));
    service->dependencyStatus = status;
  }
  cloudGameAnalytics& startUp() { return host->addComponent<cloudGameAnalytics>(); }
  tw::GameObject* host;
  tw::LocalAnalyticsService* service;
};

TEST(Analytics, EveryEventReachesTheServiceExactlyAsTheGameNamesIt) {
  GameHarness h;
  AnalyticsScene s(tw::AnalyticsService::kDependencyAvailable);
  using namespace analytics;
  // The sending order must match the list below, which is compared position by position.
  for (const Event* e : {&kGameStart, &kGameRevived, &kReviveWatchAds, &kReviveCandy, &kShare,
                         &kGameOverWatchAdsMultiplier, &kOpenCart, &kOpenVehiclePurchase, &kOpenRateNow,
                         &kOpenAchievement, &kVehicleNext, &kVehiclePrevious, &kCartWatchAds})
    send(*e);
  // The number is appended to the event's value after a space, so 3 gives "unlock_vehicle 3".
  send(kUnlockVehicle, 3);
  send(kUnlockedVehicle, 12);

  // These strings are matched character for character, spelling included, so a renamed event fails
  // here.
  const std::vector<Triple> want = {
      {"levelmanager", "game_start", "new_game"},
      {"levelmanager", "game_revive", "revived"},
      {"revive_controller", "game_revive", "revive_watch_ads"},
      {"revive_controller", "game_revive", "revive_candy"},
      {"button_controller", "open", "share"},
      {"button_controller", "open", "gameover_watch_ads_multiplier"},
      {"button_main_menu", "open_canvas", "cart"},
      {"button_main_menu", "open_canvas", "vehicle_purchase"},
      {"button_main_menu", "open_canvas", "rate_now"},
      {"achievement_controller", "open_canvas", "achievement"},
      {"vehcile_select", "click", "next"},
      {"vehcile_select", "click", "previous"},
      {"cart_controller", "watch_ads", "100_candy_bonus_watch_ads"},
      {"vehcile_select", "click", "unlock_vehicle 3"},
      {"vehcile_select", "open_canvas", "successful_unlocked_vehicle 12"},
  };
  EXPECT_EQ(stored(*s.service), want);
}

TEST(Analytics, WithoutAServiceEventsAreDroppedQuietly) {
  GameHarness h;
  // Capturing starts before the component exists, so its message cannot be missed.
  tw::LogCapture log;
  analytics::send(analytics::kShare);
  auto& startUp = tw::GameObject::create("lonely")->addComponent<cloudGameAnalytics>();
  h.advance(1.0f);
  // Finding no service does not count as an answer, even after a second.
  EXPECT_FALSE(startUp.hasChecked());
  EXPECT_TRUE(log.contains("No analytics service; analytics stay off"));
}

TEST(Analytics, AvailableServiceRunsTheActionOnceAndSwitchesCollectionOn) {
  GameHarness h;
  AnalyticsScene s(tw::AnalyticsService::kDependencyAvailable);
  cloudGameAnalytics& startUp = s.startUp();
  int runs = 0;
  startUp.acitionComplete([&runs] { ++runs; });
  // Until the check answers, the component reports the service as unavailable.
  EXPECT_EQ(startUp.dependencyStatus, tw::AnalyticsService::kDependencyUnavailableOther);
  analytics::send(analytics::kGameStart);  // before the answer: kept, not yet collected
  h.advance(1.0f);

  EXPECT_EQ(runs, 1);
  EXPECT_EQ(startUp.dependencyStatus, tw::AnalyticsService::kDependencyAvailable);
  EXPECT_TRUE(s.service->collectionEnabled());
  EXPECT_TRUE(h.log().contains("Enabling data collection."));
  EXPECT_TRUE(h.log().contains("Analytics service initialised"));
  analytics::send(analytics::kGameRevived);
  const auto events = s.service->events();
  ASSERT_EQ(events.size(), 2u);
  // Switching collection on does not reach back: the event sent before the answer stays
  // uncollected.
  EXPECT_FALSE(events[0].collected);
  EXPECT_TRUE(events[1].collected);

  // The menu visited again: the check has long answered, so the new action runs at once, once.
  int lateRuns = 0;
  startUp.acitionComplete([&lateRuns] { ++lateRuns; });
  EXPECT_EQ(lateRuns, 1);
  h.advance(1.0f);
  EXPECT_EQ(lateRuns, 1);
  // The late action must not set off the first one again.
  EXPECT_EQ(runs, 1);
}

TEST(Analytics, AvailableWithNoActionOnlySwitchesCollectionOn) {
  GameHarness h;
  AnalyticsScene s(tw::AnalyticsService::kDependencyAvailable);
  // No action is registered, so switching collection on must not depend on having one to run.
  s.startUp();
  h.advance(1.0f);
  EXPECT_TRUE(s.service->collectionEnabled());
  EXPECT_TRUE(h.log().contains("Analytics service initialised"));
}

TEST(Analytics, UnavailableServiceNeverRunsTheActionAndLogsAnError) {
  GameHarness h;
  AnalyticsScene s(tw::AnalyticsService::kDependencyUnavailableOther);
  cloudGameAnalytics& startUp = s.startUp();
  int runs = 0;
  startUp.acitionComplete([&runs] { ++runs; });
  h.advance(1.0f);
  // The first action was waiting when the check failed, while this one arrives after the failure.
  // Both raise the same counter, so zero runs covers both paths.
  startUp.acitionComplete([&runs] { ++runs; });
  h.advance(1.0f);

  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(startUp.hasChecked());
  EXPECT_FALSE(startUp.isAvailable());
  EXPECT_FALSE(s.service->collectionEnabled());
  int errors = 0;
  // Matching level and whole text, and counting, shows that the second action did not log the
  // failure again.
  for (const auto& line : h.log().lines())
    if (line.level == tw::LogLevel::Error && line.text == "Could not resolve the analytics service's dependencies: 7")
      ++errors;
  EXPECT_EQ(errors, 1);
  EXPECT_FALSE(h.log().contains("Enabling data collection."));
  // Events still go to the service, which keeps them uncollected.
  analytics::send(analytics::kShare);
  // Nothing was sent earlier in this test, so the one stored event is the share just sent.
  EXPECT_EQ(s.service->events().size(), 1u);
}

}  // namespace
