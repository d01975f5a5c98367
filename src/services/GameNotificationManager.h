#pragma once
// The local-notification front that GameManager drives. Concrete fronts schedule with the
// platform's notification scheduler and store the identifier it returns through
// GameManager::setLastNotificationIdentifier.

#include <chrono>
#include <string>

namespace tarnwick {

class GameNotificationManager {
 public:
  using DeliveryTime = std::chrono::system_clock::time_point;

  virtual ~GameNotificationManager() = default;
  virtual void requestPermission() = 0;
  virtual void createNotification(const std::string& title, const std::string& message,
                                  DeliveryTime deliveryTime) = 0;
  virtual void cancelNotificationIfDelivered(int identifier) = 0;

 protected:
  GameNotificationManager() = default;
};

// A delivery time as the log lines show it: local date and time, "2026-12-30 11:08:53".
std::string formatDeliveryTime(GameNotificationManager::DeliveryTime time);

}  // namespace tarnwick
