/*
 * Appends each accepted write as a new row in a SQLite file and answers a read with the newest row
 * for that path. The root address is stored with every row and filters reads, so one path under
 * two roots holds separate values. setValue() refuses writes until a root is set. The file is
 * opened by the first call that needs it.
 */
#include "engine/services/LocalRealtimeDatabase.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace tw {

namespace {
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS writes ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " root_url TEXT NOT NULL, path TEXT NOT NULL, value TEXT NOT NULL, written_at INTEGER NOT NULL)";
}

LocalRealtimeDatabase::LocalRealtimeDatabase(std::string directory) : directory_(std::move(directory)) {}

LocalStore& LocalRealtimeDatabase::store() {
  // The in-memory fallback also counts as open, so a failed file open is not retried on later
  // calls, which would lose the rows held in memory.
  if (!store_.isOpen()) {
    const std::string dir = directory_.empty() ? Paths::dataDir() : directory_;
    store_.open((std::filesystem::path(dir) / "realtime.sqlite").string(), kSchema, "LocalRealtimeDatabase");
  }
  return store_;
}

void LocalRealtimeDatabase::setDatabaseUrl(const std::string& rootUrl) { rootUrl_ = rootUrl; }

bool LocalRealtimeDatabase::setValue(std::string_view path, std::string_view value) {
  if (rootUrl_.empty()) {
    Log::warning("LocalRealtimeDatabase: write refused, no database address set");
    return false;
  }
  if (!isValidPath(path)) {
    std::string shown(path);
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';  // keep the log line one line
    Log::warning("LocalRealtimeDatabase: write refused, invalid path \"", shown, "\"");
    return false;
  }
  auto insert = store().prepare("INSERT INTO writes (root_url, path, value, written_at) VALUES (?1, ?2, ?3, ?4)");
  insert.bind(1, rootUrl_).bind(2, path).bind(3, value).bind(4, LocalStore::nowSeconds());
  if (!insert.run()) Log::warning("LocalRealtimeDatabase: write at ", path, " not kept");
  return true;
}

std::optional<std::string> LocalRealtimeDatabase::value(std::string_view path) {
  // Ids only grow, so the highest is the latest write even when two share the same written_at
  // second.
  auto select = store().prepare("SELECT value FROM writes WHERE root_url = ?1 AND path = ?2 ORDER BY id DESC LIMIT 1");
  select.bind(1, rootUrl_).bind(2, path);
  if (!select.step()) return std::nullopt;
  return select.text(0);
}

// Counts the rows of all roots, not just the current one.
int LocalRealtimeDatabase::writeCount() {
  auto select = store().prepare("SELECT COUNT(*) FROM writes");
  return select.step() ? static_cast<int>(select.integer(0)) : 0;
}

}  // namespace tw
