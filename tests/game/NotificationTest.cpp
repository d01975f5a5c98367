/*
 * Takes the game through pause, resume, relaunch and a real window loop, then reads the result
 * back from the shared notification scheduler and the harness log. Going to the background must
 * leave exactly one pending notification, and a fresh start must clear it. The tests bring up the
 * GameManager or load a scene before they send events or check results.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/platform/WindowApp.h"
#include "engine/services/LocalNotificationScheduler.h"
#include "render/DriverAllocations.h"
#include "src/game/GameManager.h"
#include "src/services/AndroidNotificationManager.h"
#include "support/GameHarness.h"

using namespace tarnwick;
using tarnwick::testing::GameHarness;
using namespace std::chrono;

namespace {

tw::LocalNotificationScheduler& scheduler() {
  // The reference cast throws std::bad_cast if another kind of scheduler is installed, so a wrong
  // set-up fails at once.
  return dynamic_cast<tw::LocalNotificationScheduler&>(tw::NotificationScheduler::shared());
}

TEST(Notifications, TwoBackgroundsLeaveOnePendingNotificationDueSixDaysAfterTheSecond) {
  GameHarness h;
  GameManager& gm = h.gameManager();
  h.engine().sendApplicationPause(true);
  h.engine().sendApplicationPause(false);
  h.step();
  // Readings on both sides of the second pause bracket the moment the fire time is worked out. A
  // pause at 12.7 s may be stored as 12 s plus six days, which is why the lower bound gives one
  // second and the upper bound none.
  const auto before = system_clock::now();
  h.engine().sendApplicationPause(true);
  const auto after = system_clock::now();

  const auto pending = scheduler().scheduled();
  ASSERT_EQ(pending.size(), 1u);
  const tw::ScheduledNotification& n = pending[0];
  EXPECT_EQ(n.id, gm.getLastNotificationIdentifier());
  EXPECT_EQ(n.channelId, "com.quorbel.endless");
  EXPECT_EQ(n.notification.title, "Catch the bus");
  EXPECT_EQ(n.notification.text, "Hurry the school bus is leaving..");
  EXPECT_EQ(n.notification.smallIcon, "bus_noti_small");
  EXPECT_EQ(n.notification.largeIcon, "bus_noti_large");
  EXPECT_EQ(n.notification.repeatInterval, hours(24 * 4));
  // The store keeps whole seconds.
  EXPECT_GE(n.notification.fireTime, before + hours(24 * 6) - seconds(1));
  EXPECT_LE(n.notification.fireTime, after + hours(24 * 6));
  EXPECT_EQ(scheduler().status(n.id), tw::NotificationStatus::Scheduled);
  EXPECT_TRUE(h.log().containsSubstring(tw::concat("Notification scheduled ", n.id, " time ")));
  // The first pause's notification had the id just below, and this line shows it was cancelled by
  // id.
  EXPECT_TRUE(h.log().contains(tw::concat("Cancel notification ", n.id - 1)));
}

TEST(Notifications, AColdStartCancelsThePendingOneAndSchedulesNothing) {
  GameHarness h;
  h.gameManager();
  h.engine().sendApplicationPause(true);
  ASSERT_EQ(scheduler().scheduled().size(), 1u);
  // Kept now, since the list is expected to be empty after the relaunch.
  const int id = scheduler().scheduled()[0].id;

  h.relaunch();
  // Drops the earlier lines, so the cancel messages checked below can only come from the start
  // that follows.
  h.log().clear();
  h.gameManager();
  EXPECT_TRUE(scheduler().scheduled().empty());
  EXPECT_EQ(scheduler().status(id), tw::NotificationStatus::Unknown);
  EXPECT_TRUE(h.log().contains(tw::concat("Cancel notification ", id)));
  EXPECT_TRUE(h.log().contains(tw::concat("cancel notification ", id)));
}

TEST(Notifications, TheFrontRegistersItsChannelAtStartUp) {
  GameHarness h;
  h.gameManager();
  const auto channel = scheduler().channel("com.quorbel.endless");
  ASSERT_TRUE(channel.has_value());
  EXPECT_EQ(channel->name, "Tarnwick");
  EXPECT_EQ(channel->description, "Generic notifications");
  EXPECT_EQ(channel->importance, 3);
  EXPECT_FALSE(channel->canBypassDnd || channel->canShowBadge || channel->enableLights || channel->enableVibration);
  EXPECT_EQ(channel->lockScreenVisibility, 0);
  EXPECT_TRUE(channel->vibrationPattern.empty());
  EXPECT_TRUE(h.log().containsSubstring("Notification channel created {id: com.quorbel.endless, name: Tarnwick, "));
  EXPECT_TRUE(h.log().contains("Permission not required"));
  // First launch: nothing to cancel, and nothing is changed by trying.
  EXPECT_TRUE(h.log().contains("Cancel notification 0"));
  EXPECT_TRUE(scheduler().scheduled().empty());
}

TEST(Notifications, TheGameSceneNotesItWasNotOpenedFromANotification) {
  GameHarness h;
  h.registerGame();
  h.loadScene(1);
  // Two frames, so a note written on every frame would be counted more than once.
  h.step(2);
  EXPECT_EQ(h.log().count("Game not start from notification"), 1);
}

// The real window loop: losing focus is the desktop's way of going to the background.
TEST(Notifications, AWindowThatLosesFocusLeavesOnePendingNotification) {
  // The final 0 keeps a driver already set in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  GameHarness h;
  h.registerGame();
  h.loadScene(0);
  int frame = 0;
  // Frame 3 queues the focus loss and frame 5 the quit, leaving a frame between them for the loss
  // to be handled. Other frames push nothing. The hook holds `frame` by reference, so the counter
  // must outlive the loop.
  h.engine().addPhaseHook(tw::FramePhase::EndOfFrame, [&frame] {
    SDL_Event e{};
    if (++frame == 3) {
      e.type = SDL_WINDOWEVENT;
      e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    } else if (frame == 5) {
      e.type = SDL_QUIT;
    } else {
      return;
    }
    SDL_PushEvent(&e);
  });
  tw::LaunchOptions options = h.launchOptions();
  options.headless = false;
  options.frames = 60;
  options.width = 108;
  options.height = 192;
  int status = 0;
  {
    DriverAllocations ignore;
    status = tw::runWindowed(h.engine(), options);
  }
  if (status != 0) GTEST_SKIP() << "no OpenGL ES context under the offscreen video driver";
  // No focus gain was ever sent, so the pause still holds after the loop has ended.
  EXPECT_TRUE(h.engine().applicationPaused());
  const auto pending = scheduler().scheduled();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].notification.title, "Catch the bus");
  EXPECT_EQ(GameManager::instance->getLastNotificationIdentifier(), pending[0].id);
}

}  // namespace
