#pragma once
// Analytics on this machine: events are appended to "analytics.sqlite" with a timestamp and
// whether collection was on when they were logged. The dependency check answers
// dependencyStatus after checkDelay seconds of real time.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/AnalyticsService.h"
#include "engine/services/LocalStore.h"

namespace tw {

struct AnalyticsEvent {
  std::string name;
  std::string parameter;
  std::string value;
  int64_t loggedAt = 0;  // s since the Unix epoch
  bool collected = false;  // collection was on
};

class LocalAnalyticsService : public AnalyticsService {
 public:
  std::string directory;     // where "analytics.sqlite" lives; empty: Paths::dataDir()
  float checkDelay = 0.2f;   // s (real time) until the dependency check answers
  int dependencyStatus = kDependencyAvailable;  // what the check answers

  void checkAndFixDependencies(std::function<void(int status)> done) override;
  void setCollectionEnabled(bool enabled) override { collecting_ = enabled; }
  void logEvent(const std::string& name, const std::string& parameter, const std::string& value) override;

  bool collectionEnabled() const { return collecting_; }
  // Oldest first.
  std::vector<AnalyticsEvent> events();

 private:
  LocalStore& store();

  bool collecting_ = false;
  LocalStore store_;
};

}  // namespace tw
