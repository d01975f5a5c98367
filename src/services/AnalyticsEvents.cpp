/*
 * Both event overloads end in the three-string send, which copies the views into owned strings for
 * the service.
 */
#include "src/services/AnalyticsEvents.h"

#include "engine/services/AnalyticsService.h"

namespace tarnwick::analytics {

void send(std::string_view name, std::string_view parameter, std::string_view value) {
  if (tw::AnalyticsService* service = tw::AnalyticsService::instance())
    service->logEvent(std::string(name), std::string(parameter), std::string(value));
}

void send(const Event& event) { send(event.name, event.parameter, event.value); }

void send(const Event& event, int index) {
  // The joined temporary lives until the call returns, so the view of it stays valid.
  send(event.name, event.parameter, std::string(event.value) + std::to_string(index));
}

}  // namespace tarnwick::analytics
