#pragma once
// Prepares the analytics service when the game starts: asks it to check (and where possible
// repair) what it needs on the device, and switches collection on once it is available. The
// events themselves are sent by the screens through analytics::send (AnalyticsEvents.h).
//
// The feedback box waits for this start-up through acitionComplete before it sets up its
// database. An action set after the check has already found the service available runs at
// once, so every later visit to the menu still gets its feedback box; an action runs once and
// is then forgotten.

#include <functional>

#include "engine/core/Component.h"
#include "engine/services/AnalyticsService.h"

namespace tarnwick {

class cloudGameAnalytics : public tw::Component {
 public:
  // The check's answer; "unavailable for another reason" until it comes.
  int dependencyStatus = tw::AnalyticsService::kDependencyUnavailableOther;

  // Write-only: the action to run once the service has been found available.
  void acitionComplete(std::function<void()> action);

  // True once the check has answered, whatever it said.
  bool hasChecked() const { return checked_; }
  bool isAvailable() const { return checked_ && dependencyStatus == tw::AnalyticsService::kDependencyAvailable; }

  void awake() override;

  // The check's completion, on the main thread.
  void onDependencyStatus(int status);

 private:
  std::function<void()> complete;
  bool checked_ = false;
};

}  // namespace tarnwick
