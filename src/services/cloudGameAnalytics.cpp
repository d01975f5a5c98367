#include "src/services/cloudGameAnalytics.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace tarnwick {

void cloudGameAnalytics::awake() {
  tw::AnalyticsService* service = tw::AnalyticsService::instance();
  if (!service) {
    tw::Log::warning("No analytics service; analytics stay off");
    return;
  }
  tw::Ref<cloudGameAnalytics> self(this);
  service->checkAndFixDependencies([self](int status) {
    if (self) self->onDependencyStatus(status);
  });
}

void cloudGameAnalytics::onDependencyStatus(int status) {
  checked_ = true;
  dependencyStatus = status;
  if (status != tw::AnalyticsService::kDependencyAvailable) {
    tw::Log::error("Could not resolve the analytics service's dependencies: ", status);
    // Nothing will ever run it now.
    complete = nullptr;
    return;
  }
  if (complete) {
    // Taken out first: the action may set a new one.
    std::function<void()> action = std::move(complete);
    complete = nullptr;
    action();
  }
  tw::Log::info("Enabling data collection.");
  if (tw::AnalyticsService* service = tw::AnalyticsService::instance()) service->setCollectionEnabled(true);
  tw::Log::info("Analytics service initialised");
}

void cloudGameAnalytics::acitionComplete(std::function<void()> action) {
  if (!action) {
    complete = nullptr;
    return;
  }
  if (isAvailable()) {
    action();
    return;
  }
  // Unavailable for good: the action would wait for ever.
  if (checked_) return;
  complete = std::move(action);
}

}  // namespace tarnwick
