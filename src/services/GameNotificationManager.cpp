/*
 * Formats a time point as local time in whole seconds, using its own tm instead of the library's
 * shared one.
 */
#include "src/services/GameNotificationManager.h"

#include <ctime>

namespace tarnwick {

std::string formatDeliveryTime(GameNotificationManager::DeliveryTime time) {
  const std::time_t tt = std::chrono::system_clock::to_time_t(time);
  std::tm local{};
  localtime_r(&tt, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
  return buf;
}

}  // namespace tarnwick
