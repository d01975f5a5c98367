#pragma once
// The local notification scheduler: channels, notifications scheduled on a channel (each gets
// an integer identifier, never reused), cancel by identifier whether still pending or already
// shown, and the notification that opened the app, if any.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tw {

struct NotificationChannel {
  static constexpr int kImportanceDefault = 3;
  static constexpr int kVisibilityPrivate = 0;
  std::string id;
  std::string name;         // shown in the system settings
  std::string description;
  int importance = kImportanceDefault;
  bool canBypassDnd = false;
  bool canShowBadge = false;
  bool enableLights = false;
  bool enableVibration = false;
  int lockScreenVisibility = kVisibilityPrivate;
  std::vector<int64_t> vibrationPattern;  // ms; empty: none
};

struct Notification {
  using Clock = std::chrono::system_clock;
  std::string title;
  std::string text;
  std::string smallIcon;  // app resource names
  std::string largeIcon;
  Clock::time_point fireTime;
  std::chrono::seconds repeatInterval{0};  // 0: fires once
};

enum class NotificationStatus { Unknown, Scheduled, Delivered };

struct ScheduledNotification {
  int id = 0;
  std::string channelId;
  Notification notification;
};

class NotificationScheduler {
 public:
  virtual ~NotificationScheduler() = default;

  // The app's scheduler; a local one until a backend is installed.
  static NotificationScheduler& shared();
  static void setShared(std::unique_ptr<NotificationScheduler> scheduler);

  virtual void registerChannel(const NotificationChannel& channel) = 0;
  // The identifier of the scheduled notification; 0 when it could not be scheduled.
  virtual int schedule(const Notification& notification, const std::string& channelId) = 0;
  // Pending or shown; an unknown identifier changes nothing.
  virtual void cancel(int id) = 0;
  virtual NotificationStatus status(int id) = 0;
  virtual std::optional<ScheduledNotification> notificationThatOpenedApp() = 0;
};

}  // namespace tw
