#pragma once
// The analytics service: an asynchronous check of its dependencies on the device that answers
// a status on the main thread (0 = available), a collection switch, and events made of a name
// and one text parameter. Logging an event returns nothing and waits for nothing.
//
// The service lives as a component on a persistent object; instance() is the live one.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tw {

class AnalyticsService : public Component {
 public:
  static constexpr int kDependencyAvailable = 0;
  static constexpr int kDependencyUnavailableOther = 7;

  AnalyticsService();
  static AnalyticsService* instance() { return current_.get(); }

  // Checks (and where possible repairs) what the service needs; done(status) on the main thread.
  virtual void checkAndFixDependencies(std::function<void(int status)> done) = 0;
  virtual void setCollectionEnabled(bool enabled) = 0;
  virtual void logEvent(const std::string& name, const std::string& parameter, const std::string& value) = 0;

 private:
  static inline Ref<AnalyticsService> current_;
};

}  // namespace tw
