/*
 * Asks the scheduler once at start which notification opened the app; an empty answer means an
 * ordinary launch, and both outcomes are just logged.
 */
#include "src/services/GameNotificationRespondManager.h"

#include "engine/core/Log.h"
#include "engine/services/NotificationScheduler.h"

namespace tarnwick {

void GameNotificationRespondManager::start() {
  if (auto opened = tw::NotificationScheduler::shared().notificationThatOpenedApp()) {
    tw::Log::info("Game started from notification ", opened->id);
  } else {
    tw::Log::info("Game not start from notification");
  }
}

}  // namespace tarnwick
