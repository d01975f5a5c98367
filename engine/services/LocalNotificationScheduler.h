#pragma once
// Local notifications on this machine: channels and notifications are kept in
// "notifications.sqlite", so a pending notification survives restarts exactly as the device's
// scheduler keeps it. A notification whose fire time has passed counts as shown (delivered); a
// repeating one keeps firing until cancelled. Identifiers are never reused.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/LocalStore.h"
#include "engine/services/NotificationScheduler.h"

namespace tw {

class LocalNotificationScheduler : public NotificationScheduler {
 public:
  // Where "notifications.sqlite" lives; empty: Paths::dataDir() at first use.
  explicit LocalNotificationScheduler(std::string directory = "");

  void registerChannel(const NotificationChannel& channel) override;
  int schedule(const Notification& notification, const std::string& channelId) override;
  void cancel(int id) override;
  NotificationStatus status(int id) override;
  std::optional<ScheduledNotification> notificationThatOpenedApp() override;

  // Every notification not cancelled, oldest first.
  std::vector<ScheduledNotification> scheduled();
  std::optional<NotificationChannel> channel(const std::string& id);
  // The launcher's note that the app was opened from this notification.
  void setOpenedFrom(int id) { openedFrom_ = id; }
  // The clock the scheduler reads (tests move it).
  std::function<Notification::Clock::time_point()> now = [] { return Notification::Clock::now(); };

 private:
  LocalStore& store();

  std::string directory_;
  int openedFrom_ = 0;
  LocalStore store_;
};

}  // namespace tw
