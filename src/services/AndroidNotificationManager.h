#pragma once
// The notification front over the device's local notification scheduler: one channel, the
// come-back notification with its two icons repeating every four days, and the identifier the
// scheduler returns kept through GameManager so the next launch can cancel it.

#include <chrono>
#include <string>

#include "engine/services/NotificationScheduler.h"
#include "src/services/GameNotificationManager.h"

namespace tarnwick {

class AndroidNotificationManager : public GameNotificationManager {
 public:
  static constexpr const char* kSmallIcon = "bus_noti_small";
  static constexpr const char* kLargeIcon = "bus_noti_large";
  static constexpr std::chrono::hours kRepeatInterval{24 * 4};

  std::string channelID = "com.quorbel.endless";

  // Registers the channel.
  AndroidNotificationManager();

  void requestPermission() override;
  void createNotification(const std::string& title, const std::string& message, DeliveryTime deliveryTime) override;
  void cancelNotificationIfDelivered(int identifier) override;

  // The channel this front registers.
  tw::NotificationChannel channel() const;
};

}  // namespace tarnwick
