/*
 * Stores notification channels and scheduled notifications in SQLite and works out their state
 * when asked. Nothing here fires a notification: status() compares the stored fire time with
 * now(). A channel has to be registered before schedule() accepts a notification for it, and the
 * id schedule() returns is the key for cancel(), status() and setOpenedFrom(). Structs are
 * flattened into columns on the way in and rebuilt by readRow() or channel() on the way out.
 */
#include "engine/services/LocalNotificationScheduler.h"

#include <filesystem>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace tw {

namespace {

// Row ids start at 1, which leaves 0 free to mean "nothing scheduled" in schedule() and "not
// opened from a notification" in openedFrom_. AUTOINCREMENT keeps an id from being handed out
// again even if its row were deleted.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS channels ("
    " id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL, description TEXT NOT NULL,"
    " importance INTEGER NOT NULL, bypass_dnd INTEGER NOT NULL, show_badge INTEGER NOT NULL,"
    " lights INTEGER NOT NULL, vibration INTEGER NOT NULL, visibility INTEGER NOT NULL,"
    " vibration_pattern TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS notifications ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, channel_id TEXT NOT NULL,"
    " title TEXT NOT NULL, text TEXT NOT NULL, small_icon TEXT NOT NULL, large_icon TEXT NOT NULL,"
    " fire_time INTEGER NOT NULL, repeat_seconds INTEGER NOT NULL, cancelled INTEGER NOT NULL DEFAULT 0)";

// Fractions of a second are cut off, so a fire time read back from the store can be up to a second
// earlier than the one passed in.
int64_t toSeconds(Notification::Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

Notification::Clock::time_point fromSeconds(int64_t s) {
  return Notification::Clock::time_point(std::chrono::duration_cast<Notification::Clock::duration>(std::chrono::seconds(s)));
}

// Flattens the pattern into one text column: {0, 250, 500} becomes "0,250,500" and an empty
// pattern becomes "".
std::string joinPattern(const std::vector<int64_t>& pattern) {
  std::string out;
  for (int64_t ms : pattern) {
    if (!out.empty()) out += ',';
    out += std::to_string(ms);
  }
  return out;
}

// Reverses joinPattern. Empty parts are skipped, so "" gives an empty vector and "5,,7" gives {5,
// 7}. std::stoll throws on a part that is not a number or does not fit, so the caller has to
// catch.
std::vector<int64_t> splitPattern(const std::string& text) {
  std::vector<int64_t> out;
  std::istringstream in(text);
  std::string part;
  while (std::getline(in, part, ','))
    if (!part.empty()) out.push_back(std::stoll(part));
  return out;
}

// readRow() reads these columns by position, so a change in their order must be made in both
// places. The trailing space separates the table name from the WHERE that callers append.
constexpr const char* kColumns =
    "SELECT id, channel_id, title, text, small_icon, large_icon, fire_time, repeat_seconds FROM notifications ";

ScheduledNotification readRow(const LocalStore::Statement& row) {
  ScheduledNotification n;
  n.id = static_cast<int>(row.integer(0));
  n.channelId = row.text(1);
  n.notification.title = row.text(2);
  n.notification.text = row.text(3);
  n.notification.smallIcon = row.text(4);
  n.notification.largeIcon = row.text(5);
  n.notification.fireTime = fromSeconds(row.integer(6));
  n.notification.repeatInterval = std::chrono::seconds(row.integer(7));
  return n;
}

}  // namespace

LocalNotificationScheduler::LocalNotificationScheduler(std::string directory) : directory_(std::move(directory)) {}

LocalStore& LocalNotificationScheduler::store() {
  if (!store_.isOpen()) {
    const std::string dir = directory_.empty() ? Paths::dataDir() : directory_;
    store_.open((std::filesystem::path(dir) / "notifications.sqlite").string(), kSchema, "LocalNotificationScheduler");
  }
  return store_;
}

// Registering an id again replaces the whole row, so earlier settings of that channel are not
// merged with the new ones.
void LocalNotificationScheduler::registerChannel(const NotificationChannel& c) {
  if (c.id.empty()) {
    Log::warning("LocalNotificationScheduler: a channel needs an identifier");
    return;
  }
  auto upsert = store().prepare(
      "INSERT OR REPLACE INTO channels (id, name, description, importance, bypass_dnd, show_badge, lights, vibration,"
      " visibility, vibration_pattern) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
  upsert.bind(1, c.id).bind(2, c.name).bind(3, c.description).bind(4, c.importance).bind(5, c.canBypassDnd ? 1 : 0);
  upsert.bind(6, c.canShowBadge ? 1 : 0).bind(7, c.enableLights ? 1 : 0).bind(8, c.enableVibration ? 1 : 0);
  upsert.bind(9, c.lockScreenVisibility).bind(10, joinPattern(c.vibrationPattern));
  upsert.run();
}

// Gives nullopt for an id that has no row, which schedule() uses as its registration test.
std::optional<NotificationChannel> LocalNotificationScheduler::channel(const std::string& id) {
  auto select = store().prepare(
      "SELECT id, name, description, importance, bypass_dnd, show_badge, lights, vibration, visibility,"
      " vibration_pattern FROM channels WHERE id = ?1");
  select.bind(1, id);
  if (!select.step()) return std::nullopt;
  NotificationChannel c;
  c.id = select.text(0);
  c.name = select.text(1);
  c.description = select.text(2);
  c.importance = static_cast<int>(select.integer(3));
  c.canBypassDnd = select.integer(4) != 0;
  c.canShowBadge = select.integer(5) != 0;
  c.enableLights = select.integer(6) != 0;
  c.enableVibration = select.integer(7) != 0;
  c.lockScreenVisibility = static_cast<int>(select.integer(8));
  try {
    c.vibrationPattern = splitPattern(select.text(9));
  } catch (...) {
    c.vibrationPattern.clear();  // a damaged pattern reads as none
  }
  return c;
}

int LocalNotificationScheduler::schedule(const Notification& n, const std::string& channelId) {
  // The notifications table has no foreign key to channels, so this test is what ties a
  // notification to a registered channel.
  if (!channel(channelId)) {
    Log::warning("LocalNotificationScheduler: channel \"", channelId, "\" is not registered; nothing scheduled");
    return 0;
  }
  auto insert = store().prepare(
      "INSERT INTO notifications (channel_id, title, text, small_icon, large_icon, fire_time, repeat_seconds)"
      " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
  insert.bind(1, channelId).bind(2, n.title).bind(3, n.text).bind(4, n.smallIcon).bind(5, n.largeIcon);
  insert.bind(6, toSeconds(n.fireTime)).bind(7, static_cast<int64_t>(n.repeatInterval.count()));
  if (!insert.run()) return 0;
  // Read straight after the insert, before another insert on the same store can change the value.
  return static_cast<int>(store().lastInsertId());
}

void LocalNotificationScheduler::cancel(int id) {
  // The row is flagged instead of deleted. status() then answers Unknown and scheduled() leaves it
  // out, while notificationThatOpenedApp() can still read it. An id with no row changes nothing.
  auto update = store().prepare("UPDATE notifications SET cancelled = 1 WHERE id = ?1");
  update.bind(1, id).run();
}

NotificationStatus LocalNotificationScheduler::status(int id) {
  auto select = store().prepare("SELECT fire_time FROM notifications WHERE id = ?1 AND cancelled = 0");
  select.bind(1, id);
  if (!select.step()) return NotificationStatus::Unknown;
  // Both sides are whole seconds: a fire time of 100.9 s checked at 100.2 s compares 100 <= 100
  // and already counts as Delivered.
  return select.integer(0) <= toSeconds(now()) ? NotificationStatus::Delivered : NotificationStatus::Scheduled;
}

std::vector<ScheduledNotification> LocalNotificationScheduler::scheduled() {
  std::vector<ScheduledNotification> out;
  auto select = store().prepare(std::string(kColumns) + "WHERE cancelled = 0 ORDER BY id");
  while (select.step()) out.push_back(readRow(select));
  return out;
}

std::optional<ScheduledNotification> LocalNotificationScheduler::notificationThatOpenedApp() {
  // openedFrom_ is not cleared by reading, so repeated calls look up the same notification until
  // setOpenedFrom() changes it.
  if (openedFrom_ == 0) return std::nullopt;
  auto select = store().prepare(std::string(kColumns) + "WHERE id = ?1");
  select.bind(1, openedFrom_);
  if (!select.step()) return std::nullopt;
  return readRow(select);
}

}  // namespace tw
