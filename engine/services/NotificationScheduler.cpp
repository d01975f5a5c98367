/*
 * Keeps the single scheduler shared by the process and builds a local one on first use if none was
 * set.
 */
#include "engine/services/NotificationScheduler.h"

#include "engine/services/LocalNotificationScheduler.h"

namespace tw {

namespace {
std::unique_ptr<NotificationScheduler>& slot() {
  static std::unique_ptr<NotificationScheduler> scheduler;
  return scheduler;
}
}  // namespace

NotificationScheduler& NotificationScheduler::shared() {
  if (!slot()) slot() = std::make_unique<LocalNotificationScheduler>();
  return *slot();
}

// Destroys the previous scheduler, so references from shared() must not be kept across this call.
void NotificationScheduler::setShared(std::unique_ptr<NotificationScheduler> scheduler) {
  slot() = std::move(scheduler);
}

}  // namespace tw
