#include "engine/platform/KeyValueStore.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace tw {

namespace fs = std::filesystem;

namespace {

// Errors that say the file itself is unusable, as opposed to a passing condition (busy, out of
// memory, disk full) that a fresh file would not cure.
bool fileIsBad(int code) {
  switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
    case SQLITE_ERROR:  // e.g. a foreign database whose table does not fit
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_FORMAT:
      return true;
    default:
      return false;
  }
}

bool exec(sqlite3* db, const char* sql, int& code) {
  code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  return code == SQLITE_OK;
}

}  // namespace

struct KeyValueStore::Found {
  int type = SQLITE_NULL;
  int64_t i = 0;
  double f = 0.0;
  std::string s;
};

KeyValueStore::~KeyValueStore() { close(); }

KeyValueStore& KeyValueStore::shared() {
  static KeyValueStore store;
  return store;
}

bool KeyValueStore::open(const std::string& path) {
  close();
  int code = openAt(path);
  if (code == SQLITE_OK) {
    path_ = path;
    return true;
  }
  finalize();
  std::error_code ec;
  const bool present = fs::exists(path, ec) || fs::exists(path + "-wal", ec);
  if (present && fileIsBad(code)) {
    moveAside(path);
    code = openAt(path);
    if (code == SQLITE_OK) {
      path_ = path;
      return true;
    }
    finalize();
  }
  Log::error("KeyValueStore: cannot open ", path, " (", sqlite3_errstr(code), "); settings are kept in memory");
  openMemory();
  return false;
}

void KeyValueStore::close() {
  finalize();
  path_.clear();
}

void KeyValueStore::startCheckpointer(const std::string& path) {
  stopCheckpointer();
  checkpointStop_ = false;
  checkpointer_ = std::thread([this, path] {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      sqlite3_close_v2(db);
      return;
    }
    std::unique_lock lock(checkpointMutex_);
    while (!checkpointWake_.wait_for(lock, std::chrono::seconds(1), [this] { return checkpointStop_; })) {
      lock.unlock();
      // Passive: copies what it can without blocking the game's commits.
      sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      lock.lock();
    }
    sqlite3_close_v2(db);
  });
}

void KeyValueStore::stopCheckpointer() {
  if (!checkpointer_.joinable()) return;
  {
    std::lock_guard lock(checkpointMutex_);
    checkpointStop_ = true;
  }
  checkpointWake_.notify_all();
  checkpointer_.join();
}

void KeyValueStore::finalize() {
  stopCheckpointer();
  for (sqlite3_stmt** s : {&get_, &set_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

int KeyValueStore::openAt(const std::string& path) {
  int code = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code != SQLITE_OK) return code;
  sqlite3_busy_timeout(db_, 2000);
  // WAL with NORMAL sync: a commit survives the app dying at any point; only a power cut can
  // lose the last few, and it never corrupts the file.
  if (!exec(db_, "PRAGMA journal_mode=WAL", code) || !exec(db_, "PRAGMA synchronous=NORMAL", code) ||
      !exec(db_, "PRAGMA wal_autocheckpoint=0", code))
    return code;
  // A garbage or damaged file only shows itself when pages are read; check it now, while the
  // store is tiny, rather than mid-game.
  sqlite3_stmt* check = nullptr;
  code = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
  if (code != SQLITE_OK) return code;
  code = sqlite3_step(check);
  const unsigned char* verdict = code == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
  const bool healthy = verdict && std::string_view(reinterpret_cast<const char*>(verdict)) == "ok";
  sqlite3_finalize(check);
  if (!healthy) return code == SQLITE_ROW || code == SQLITE_DONE ? SQLITE_CORRUPT : code;
  if (!exec(db_, "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID", code))
    return code;
  if (!prepare()) return sqlite3_errcode(db_);
  startCheckpointer(path);
  return SQLITE_OK;
}

bool KeyValueStore::openMemory() {
  finalize();
  path_.clear();
  int code = sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  return code == SQLITE_OK &&
         exec(db_, "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID", code) && prepare();
}

bool KeyValueStore::prepare() {
  return sqlite3_prepare_v3(db_, "SELECT value FROM kv WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &get_,
                            nullptr) == SQLITE_OK &&
         sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)", -1,
                            SQLITE_PREPARE_PERSISTENT, &set_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v3(db_, "DELETE FROM kv WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &delete_,
                            nullptr) == SQLITE_OK &&
         sqlite3_prepare_v3(db_, "DELETE FROM kv", -1, SQLITE_PREPARE_PERSISTENT, &deleteAll_, nullptr) ==
             SQLITE_OK;
}

void KeyValueStore::ensureOpen() {
  if (db_) return;
  Log::info("KeyValueStore: not opened yet; settings are kept in memory");
  openMemory();
}

void KeyValueStore::moveAside(const std::string& path) {
  std::error_code ec;
  const std::string aside = Files::moveDatabaseAside(path, ec);
  const std::string result = ec ? " could not be moved aside (" + ec.message() + ")" : " moved to " + aside;
  Log::error("KeyValueStore: ", path, " is unreadable or corrupt;", result, "; starting a fresh store");
}

void KeyValueStore::recover(int code) {
  if (path_.empty()) {
    Log::error("KeyValueStore: in-memory store failed (", sqlite3_errstr(code), "); starting afresh");
    openMemory();
    return;
  }
  const std::string path = path_;
  finalize();
  moveAside(path);
  if (openAt(path) == SQLITE_OK) {
    path_ = path;
  } else {
    Log::error("KeyValueStore: cannot reopen ", path, "; settings are kept in memory");
    openMemory();
  }
}

bool KeyValueStore::lookup(std::string_view key, Found& found) {
  ensureOpen();
  for (int attempt = 0; attempt < 2; ++attempt) {
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) {
      found.type = sqlite3_column_type(get_, 0);
      if (found.type == SQLITE_INTEGER) found.i = sqlite3_column_int64(get_, 0);
      if (found.type == SQLITE_FLOAT) found.f = sqlite3_column_double(get_, 0);
      if (found.type == SQLITE_TEXT) {
        const unsigned char* t = sqlite3_column_text(get_, 0);
        found.s.assign(t ? reinterpret_cast<const char*>(t) : "", static_cast<size_t>(sqlite3_column_bytes(get_, 0)));
      }
    }
    sqlite3_reset(get_);
    sqlite3_clear_bindings(get_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    if ((rc & 0xff) != SQLITE_CORRUPT && (rc & 0xff) != SQLITE_NOTADB) {
      Log::error("KeyValueStore: cannot read \"", key, "\": ", sqlite3_errstr(rc));
      return false;
    }
    recover(rc);
  }
  return false;
}

bool KeyValueStore::setValue(std::string_view key, Type type, int64_t i, double f, std::string_view s) {
  ensureOpen();
  for (int attempt = 0; attempt < 2; ++attempt) {
    sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    switch (type) {
      case Type::Integer: sqlite3_bind_int64(set_, 2, i); break;
      case Type::Float: sqlite3_bind_double(set_, 2, f); break;
      case Type::Text: sqlite3_bind_text(set_, 2, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT); break;
    }
    int rc = sqlite3_step(set_);
    sqlite3_reset(set_);
    sqlite3_clear_bindings(set_);
    if (rc == SQLITE_DONE) return true;
    // Inside a transaction a fresh file would lose the writes before this one: fail them all.
    if (inTransaction_ || ((rc & 0xff) != SQLITE_CORRUPT && (rc & 0xff) != SQLITE_NOTADB)) {
      Log::error("KeyValueStore: cannot store \"", key, "\": ", sqlite3_errstr(rc));
      if (inTransaction_) transactionFailed_ = true;
      return false;
    }
    recover(rc);
  }
  return false;
}

int KeyValueStore::getInt(std::string_view key, int defaultValue) {
  Found found;
  if (!lookup(key, found) || found.type != SQLITE_INTEGER) return defaultValue;
  if (found.i < INT_MIN || found.i > INT_MAX) return defaultValue;
  return static_cast<int>(found.i);
}

float KeyValueStore::getFloat(std::string_view key, float defaultValue) {
  Found found;
  if (!lookup(key, found) || found.type != SQLITE_FLOAT) return defaultValue;
  return static_cast<float>(found.f);
}

std::string KeyValueStore::getString(std::string_view key, std::string_view defaultValue) {
  Found found;
  if (!lookup(key, found) || found.type != SQLITE_TEXT) return std::string(defaultValue);
  return found.s;
}

bool KeyValueStore::writeTogether(const std::function<void()>& writes) {
  if (inTransaction_) {
    writes();
    return !transactionFailed_;
  }
  ensureOpen();
  int code = SQLITE_OK;
  if (!exec(db_, "BEGIN IMMEDIATE", code)) {
    Log::error("KeyValueStore: cannot start a transaction: ", sqlite3_errstr(code));
    return false;
  }
  inTransaction_ = true;
  transactionFailed_ = false;
  writes();
  inTransaction_ = false;
  if (!transactionFailed_ && exec(db_, "COMMIT", code)) return true;
  if (!transactionFailed_) Log::error("KeyValueStore: cannot commit a transaction: ", sqlite3_errstr(code));
  exec(db_, "ROLLBACK", code);
  transactionFailed_ = false;
  return false;
}

void KeyValueStore::setInt(std::string_view key, int value) { setValue(key, Type::Integer, value, 0.0, {}); }

void KeyValueStore::setFloat(std::string_view key, float value) {
  setValue(key, Type::Float, 0, static_cast<double>(value), {});
}

void KeyValueStore::setString(std::string_view key, std::string_view value) {
  setValue(key, Type::Text, 0, 0.0, value);
}

bool KeyValueStore::hasKey(std::string_view key) {
  Found found;
  return lookup(key, found);
}

void KeyValueStore::deleteKey(std::string_view key) {
  ensureOpen();
  sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  int rc = sqlite3_step(delete_);
  sqlite3_reset(delete_);
  sqlite3_clear_bindings(delete_);
  if (rc != SQLITE_DONE) {
    Log::error("KeyValueStore: cannot delete \"", key, "\": ", sqlite3_errstr(rc));
    if (inTransaction_) transactionFailed_ = true;
  }
}

void KeyValueStore::deleteAll() {
  ensureOpen();
  int rc = sqlite3_step(deleteAll_);
  sqlite3_reset(deleteAll_);
  if (rc != SQLITE_DONE) {
    Log::error("KeyValueStore: cannot delete all keys: ", sqlite3_errstr(rc));
    if (inTransaction_) transactionFailed_ = true;
  }
}

}  // namespace tw
