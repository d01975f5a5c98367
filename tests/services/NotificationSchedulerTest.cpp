/*
 * Drives the local notification scheduler through scheduling, cancelling, delivery, restart and
 * opening the app from a notification. Each test gives the scheduler its own temporary directory,
 * which is where channels and pending entries persist. A channel has to be registered before
 * anything can be scheduled on it, and the identifier returned by schedule is the key for status,
 * cancel and the opening notification.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/services/LocalNotificationScheduler.h"
#include "platform/TempDir.h"

using namespace tw;
using namespace std::chrono_literals;

namespace {

const std::string kChannel = "com.example.channel";

NotificationChannel channel() {
  NotificationChannel c;
  c.id = kChannel;
  c.name = "Example";
  c.description = "Generic notifications";
  return c;
}

// Fills each field that the restart test reads back; the repeat interval is 24 * 4 = 96 hours.
Notification invitation(Notification::Clock::time_point at) {
  Notification n;
  n.title = "Catch the bus";
  n.text = "Hurry the school bus is leaving..";
  n.smallIcon = "icon_small";
  n.largeIcon = "icon_large";
  n.fireTime = at;
  n.repeatInterval = std::chrono::hours(24 * 4);
  return n;
}

// Keeps the order in which the scheduler lists its entries, so comparisons against it check order
// as well as content.
std::vector<int> ids(LocalNotificationScheduler& s) {
  std::vector<int> out;
  for (const auto& n : s.scheduled()) out.push_back(n.id);
  return out;
}

TEST(NotificationScheduler, CancelByIdentifierLeavesOnlyWhatWasNotCancelled) {
  TempDir dir;
  LocalNotificationScheduler s(dir.path().string());
  s.registerChannel(channel());
  // Six days ahead keeps both entries pending while the test runs on the real clock.
  const auto soon = Notification::Clock::now() + 6 * 24h;
  const int a = s.schedule(invitation(soon), kChannel);
  const int b = s.schedule(invitation(soon), kChannel);
  EXPECT_GT(a, 0);
  EXPECT_NE(a, b);
  s.cancel(0);   // the stored identifier at first launch: changes nothing
  s.cancel(999);
  EXPECT_EQ(ids(s), (std::vector<int>{a, b}));
  s.cancel(a);
  EXPECT_EQ(ids(s), (std::vector<int>{b}));
  EXPECT_EQ(s.status(a), NotificationStatus::Unknown);
  EXPECT_EQ(s.status(b), NotificationStatus::Scheduled);
  // A cancelled identifier is never handed out again.
  const int c = s.schedule(invitation(soon), kChannel);
  // Identifier a is free by now, so comparing with b shows that numbering goes on upwards instead
  // of filling the gap.
  EXPECT_GT(c, b);
}

TEST(NotificationScheduler, CancelAlsoRemovesAShownNotification) {
  TempDir dir;
  LocalNotificationScheduler s(dir.path().string());
  s.registerChannel(channel());
  const auto start = Notification::Clock::now();
  const int id = s.schedule(invitation(start + 1h), kChannel);
  // Replacing the clock avoids waiting: at start + 2h the fire time of start + 1h has passed,
  // while the first repeat, at start + 97h, is still far off.
  s.now = [start] { return start + 2h; };
  EXPECT_EQ(s.status(id), NotificationStatus::Delivered);
  s.cancel(id);
  EXPECT_TRUE(s.scheduled().empty());
}

TEST(NotificationScheduler, PendingNotificationAndChannelSurviveARestart) {
  TempDir dir;
  const auto at = Notification::Clock::now() + 6 * 24h;
  int id = 0;
  {
    // The inner scope destroys the first scheduler before the second opens the same directory, so
    // what the second knows must come from disk.
    LocalNotificationScheduler s(dir.path().string());
    NotificationChannel c = channel();
    c.vibrationPattern = {0, 250, 100};
    s.registerChannel(c);
    id = s.schedule(invitation(at), kChannel);
  }
  LocalNotificationScheduler s(dir.path().string());
  const auto pending = s.scheduled();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].id, id);
  EXPECT_EQ(pending[0].channelId, kChannel);
  EXPECT_EQ(pending[0].notification.text, "Hurry the school bus is leaving..");
  EXPECT_EQ(pending[0].notification.largeIcon, "icon_large");
  EXPECT_EQ(pending[0].notification.repeatInterval, std::chrono::hours(96));
  // The cast truncates toward zero, so a stored time that lost less than a second still passes;
  // 0.4 s of difference counts as 0.
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(pending[0].notification.fireTime - at).count(), 0);
  const auto c = s.channel(kChannel);
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->importance, NotificationChannel::kImportanceDefault);
  EXPECT_FALSE(c->enableVibration);
  // The pattern is kept even though vibration is off; the two settings are stored independently.
  EXPECT_EQ(c->vibrationPattern, (std::vector<int64_t>{0, 250, 100}));
}

TEST(NotificationScheduler, UnregisteredChannelAndOpeningNotification) {
  TempDir dir;
  LocalNotificationScheduler s(dir.path().string());
  // Zero is the refusal value, which is why a real identifier must be greater than 0.
  EXPECT_EQ(s.schedule(invitation(Notification::Clock::now()), "nowhere"), 0);
  EXPECT_FALSE(s.notificationThatOpenedApp().has_value());
  s.registerChannel(channel());
  const int id = s.schedule(invitation(Notification::Clock::now()), kChannel);
  // Until an identifier is set here, notificationThatOpenedApp stays empty, even with entries
  // scheduled.
  s.setOpenedFrom(id);
  ASSERT_TRUE(s.notificationThatOpenedApp().has_value());
  EXPECT_EQ(s.notificationThatOpenedApp()->notification.title, "Catch the bus");
}

}  // namespace
