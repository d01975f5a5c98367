/*
 * Runs LocalAnalyticsService on a temporary directory, checking that the dependency answer arrives
 * through a later frame and that logged events read back in order with the collection state of
 * their time.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/services/LocalAnalyticsService.h"
#include "platform/TempDir.h"

using namespace tw;

namespace {

TEST(AnalyticsService, DependencyCheckAnswersOnALaterFrame) {
  // Two different statuses show that the callback passes on the configured value and not a
  // constant.
  for (int status : {AnalyticsService::kDependencyAvailable, AnalyticsService::kDependencyUnavailableOther}) {
    TempDir dir;
    Engine engine;
    auto& analytics = GameObject::create("Analytics")->addComponent<LocalAnalyticsService>();
    analytics.directory = dir.path().string();
    analytics.dependencyStatus = status;
    std::optional<int> answer;
    analytics.checkAndFixDependencies([&](int s) { answer = s; });
    EXPECT_FALSE(answer.has_value()) << "never from inside the call";
    for (int i = 0; i < 5; ++i) engine.frame(0.1f);
    EXPECT_EQ(answer, status);
    EXPECT_EQ(AnalyticsService::instance(), &analytics);
  }
}

TEST(AnalyticsService, EventsAreKeptWithTheirParameterAndCollectionState) {
  TempDir dir;
  Engine engine;
  auto& analytics = GameObject::create("Analytics")->addComponent<LocalAnalyticsService>();
  analytics.directory = dir.path().string();
  analytics.logEvent("levelmanager", "game_start", "new_game");
  // Switched on between two events: the first is still kept but stays marked as not collected, so
  // the state is fixed when an event is logged.
  analytics.setCollectionEnabled(true);
  analytics.logEvent("vehcile_select", "click", "unlock_vehicle 3");
  // Quotes and SQL in the text must come back unchanged, as data, and an empty value must not stop
  // the event from being kept.
  analytics.logEvent("quote's", "x'); DROP TABLE events; --", "");
  const auto events = analytics.events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "levelmanager");
  EXPECT_EQ(events[0].parameter, "game_start");
  EXPECT_EQ(events[0].value, "new_game");
  EXPECT_FALSE(events[0].collected);
  EXPECT_TRUE(events[1].collected);
  EXPECT_EQ(events[1].value, "unlock_vehicle 3");
  EXPECT_EQ(events[2].parameter, "x'); DROP TABLE events; --");
  EXPECT_GT(events[2].loggedAt, 0);
}

}  // namespace
