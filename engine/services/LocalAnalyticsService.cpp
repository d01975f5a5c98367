/*
 * Writes analytics events to a SQLite table and reads them back as structs. logEvent and events
 * both go through store(), which opens the database on first use, so directory must be set before
 * either is called. The dependency check uses no storage and answers through a delayed action.
 */
#include "engine/services/LocalAnalyticsService.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace tw {

namespace {
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " name TEXT NOT NULL, parameter TEXT NOT NULL, value TEXT NOT NULL,"
    " logged_at INTEGER NOT NULL, collected INTEGER NOT NULL)";
}

LocalStore& LocalAnalyticsService::store() {
  if (!store_.isOpen()) {
    const std::string dir = directory.empty() ? Paths::dataDir() : directory;
    store_.open((std::filesystem::path(dir) / "analytics.sqlite").string(), kSchema, "LocalAnalyticsService");
  }
  return store_;
}

void LocalAnalyticsService::checkAndFixDependencies(std::function<void(int status)> done) {
  // Copied at the call, so changing dependencyStatus during checkDelay does not alter an answer
  // already on its way.
  const int status = dependencyStatus;
  delayAction(
      checkDelay,
      [done = std::move(done), status] {
        if (done) done(status);
      },
      Clock::Realtime);
}

void LocalAnalyticsService::logEvent(const std::string& name, const std::string& parameter, const std::string& value) {
  auto insert = store().prepare(
      "INSERT INTO events (name, parameter, value, logged_at, collected) VALUES (?1, ?2, ?3, ?4, ?5)");
  // With collection off the event is still written, marked 0 in collected.
  insert.bind(1, name).bind(2, parameter).bind(3, value).bind(4, LocalStore::nowSeconds()).bind(5, collecting_ ? 1 : 0);
  if (!insert.run()) Log::warning("LocalAnalyticsService: event ", name, " not kept");
}

std::vector<AnalyticsEvent> LocalAnalyticsService::events() {
  std::vector<AnalyticsEvent> out;
  // Ordered by id because events logged within the same second share logged_at.
  auto select = store().prepare("SELECT name, parameter, value, logged_at, collected FROM events ORDER BY id");
  while (select.step())
    out.push_back({select.text(0), select.text(1), select.text(2), select.integer(3), select.integer(4) != 0});
  return out;
}

}  // namespace tw
