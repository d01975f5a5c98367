/*
 * Schedules and cancels local notifications through one shared scheduler. Construction registers
 * the channel, so it is known to the scheduler before an instance can schedule on it. Each
 * scheduled notification's identifier goes to the game manager, when there is one, and is what a
 * later cancel needs.
 */
#include "src/services/AndroidNotificationManager.h"

#include "engine/core/Log.h"
#include "src/game/GameManager.h"

namespace tarnwick {

namespace {

tw::NotificationScheduler& scheduler() { return tw::NotificationScheduler::shared(); }

// Commas go only between entries: 100 and 200 print as [100,200], an empty pattern as [].
std::string describe(const tw::NotificationChannel& c) {
  std::string pattern;
  for (int64_t ms : c.vibrationPattern) {
    if (!pattern.empty()) pattern += ',';
    pattern += std::to_string(ms);
  }
  return tw::concat("{id: ", c.id, ", name: ", c.name, ", description: ", c.description,
                    ", importance: ", c.importance, ", canBypassDnd: ", c.canBypassDnd,
                    ", canShowBadge: ", c.canShowBadge, ", enableLights: ", c.enableLights,
                    ", enableVibration: ", c.enableVibration, ", lockScreenVisibility: ", c.lockScreenVisibility,
                    ", vibrationPattern: [", pattern, "]}");
}

}  // namespace

AndroidNotificationManager::AndroidNotificationManager() {
  const tw::NotificationChannel c = channel();
  scheduler().registerChannel(c);
  tw::Log::info("Notification channel created ", describe(c));
}

// Builds a new value on each call, leaving the vibration pattern at its default.
tw::NotificationChannel AndroidNotificationManager::channel() const {
  tw::NotificationChannel c;
  c.id = channelID;
  c.name = "Tarnwick";
  c.description = "Generic notifications";
  c.importance = tw::NotificationChannel::kImportanceDefault;
  c.canBypassDnd = false;
  c.canShowBadge = false;
  c.enableLights = false;
  c.enableVibration = false;
  c.lockScreenVisibility = tw::NotificationChannel::kVisibilityPrivate;
  return c;
}

void AndroidNotificationManager::requestPermission() { tw::Log::info("Permission not required"); }

void AndroidNotificationManager::createNotification(const std::string& title, const std::string& message,
                                                    DeliveryTime deliveryTime) {
  tw::Notification n;
  n.title = title;
  n.text = message;
  n.smallIcon = kSmallIcon;
  n.largeIcon = kLargeIcon;
  n.fireTime = deliveryTime;
  // Icons and repeat interval are the same for every notification made here; callers choose only
  // the texts and the delivery time.
  n.repeatInterval = kRepeatInterval;
  const int identifier = scheduler().schedule(n, channelID);
  // Without a game manager the notification stays scheduled, but its identifier is then found only
  // in the log, as nothing is returned.
  if (GameManager* gm = GameManager::instance.get()) gm->setLastNotificationIdentifier(identifier);
  tw::Log::info("Notification scheduled ", identifier, " time ", formatDeliveryTime(deliveryTime));
}

// Makes no delivery check of its own; the identifier goes straight to the scheduler.
void AndroidNotificationManager::cancelNotificationIfDelivered(int identifier) {
  scheduler().cancel(identifier);
  tw::Log::info("Cancel notification ", identifier);
}

}  // namespace tarnwick
