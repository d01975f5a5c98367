/*
 * Wraps one SQLite connection and a cache of prepared statements keyed by their SQL text. open()
 * tries the file, retries once with a fresh one if the old was corrupt and moved aside, and
 * otherwise falls back to a database in memory. prepare() hands out short-lived Statement handles
 * that borrow from the cache, and closing or reopening finalizes them all, so no handle may
 * outlive that.
 */
#include "engine/services/LocalStore.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace tw {

namespace fs = std::filesystem;

namespace {

// Returns true only if the quick check's first row reads "ok". On failure code tells open() why,
// which decides whether the file is moved aside or left in place.
bool healthy(sqlite3* db, int& code) {
  sqlite3_stmt* check = nullptr;
  code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
  if (code != SQLITE_OK) return false;
  code = sqlite3_step(check);
  const unsigned char* verdict = code == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
  const bool ok = verdict && std::string_view(reinterpret_cast<const char*>(verdict)) == "ok";
  sqlite3_finalize(check);
  // A row with another verdict leaves code at SQLITE_ROW, which open() would not take for
  // corruption. Real errors such as SQLITE_BUSY keep their own code.
  if (!ok && (code == SQLITE_ROW || code == SQLITE_DONE)) code = SQLITE_CORRUPT;
  if (ok) code = SQLITE_OK;
  return ok;
}

}  // namespace

// The statement goes back to the cache rather than being finalized. The reset ends its read or
// write, and clearing the bindings keeps old values out of the next use.
LocalStore::Statement::~Statement() {
  if (!stmt_) return;
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

LocalStore::Statement& LocalStore::Statement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's view need not live until step().
  if (stmt_) sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  return *this;
}

LocalStore::Statement& LocalStore::Statement::bind(int index, int64_t value) {
  if (stmt_) sqlite3_bind_int64(stmt_, index, value);
  return *this;
}

LocalStore::Statement& LocalStore::Statement::bind(int index, double value) {
  if (stmt_) sqlite3_bind_double(stmt_, index, value);
  return *this;
}

bool LocalStore::Statement::step() {
  if (!stmt_) return false;
  last_ = sqlite3_step(stmt_);
  if (last_ == SQLITE_ROW) return true;
  if (last_ != SQLITE_DONE) Log::error("LocalStore: statement failed: ", sqlite3_errstr(last_));
  return false;
}

bool LocalStore::Statement::run() {
  if (!stmt_) return false;
  while (step()) {
  }
  // Tells a normal end from an error, since step() returns false for both.
  return last_ == SQLITE_DONE;
}

int64_t LocalStore::Statement::integer(int column) const { return stmt_ ? sqlite3_column_int64(stmt_, column) : 0; }

double LocalStore::Statement::real(int column) const { return stmt_ ? sqlite3_column_double(stmt_, column) : 0.0; }

std::string LocalStore::Statement::text(int column) const {
  if (!stmt_) return {};
  const unsigned char* t = sqlite3_column_text(stmt_, column);
  if (!t) return {};
  return std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

LocalStore::~LocalStore() { close(); }

bool LocalStore::open(const std::string& path, std::string_view schema, std::string_view owner) {
  close();
  owner_ = owner;
  if (!path.empty()) {
    int code = openAt(path, schema);
    if (code == SQLITE_OK) {
      path_ = path;
      return true;
    }
    // Only a file SQLite finds corrupt goes aside; one this process may not write, or that is
    // busy, stays exactly as it is.
    std::error_code ec;
    // The low byte holds the primary code: extended code 267 is 11 + 256, and masking gives 11,
    // SQLITE_CORRUPT.
    const int primary = code & 0xff;
    if ((primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) && fs::exists(path, ec) && moveAside(path)) {
      code = openAt(path, schema);
      if (code == SQLITE_OK) {
        path_ = path;
        return true;
      }
    }
    Log::error(owner_, ": cannot open ", path, " (", sqlite3_errstr(code), "); keeping its records in memory");
  }
  // path_ stays empty after the close() above, so inMemory() reports true.
  openAt(":memory:", schema);
  return false;
}

void LocalStore::close() {
  // Statements go first, because sqlite3_close_v2 keeps a connection alive until its last
  // statement is finalized.
  finalizeAll();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  path_.clear();
}

void LocalStore::finalizeAll() {
  for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
  cache_.clear();
}

int LocalStore::openAt(const std::string& path, std::string_view schema) {
  finalizeAll();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  int code = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code == SQLITE_OK) {
    sqlite3_busy_timeout(db_, 2000);
    // WAL with NORMAL sync: each committed write survives the app dying at any instant.
    code = sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  }
  if (code == SQLITE_OK && healthy(db_, code)) {
    const std::string sql(schema);
    code = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
  }
  if (code != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, so it must be closed here. A
    // null db_ is what isOpen() and prepare() go by.
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
  return code;
}

bool LocalStore::moveAside(const std::string& path) {
  std::error_code ec;
  Files::moveDatabaseAside(path, ec);
  if (ec) {
    Log::error(owner_, ": ", path, " is corrupt and could not be moved aside (", ec.message(), "); left as it is");
    return false;
  }
  Log::error(owner_, ": ", path, " is unreadable or corrupt; moved aside, starting a fresh store");
  return true;
}

LocalStore::Statement LocalStore::prepare(std::string_view sql) {
  // A null statement ignores binds, and its step() and run() return false, so callers need no
  // check of their own.
  if (!db_) return Statement(nullptr);
  // The same text yields the same underlying statement, so two live handles would share bindings
  // and position.
  if (auto it = cache_.find(sql); it != cache_.end()) return Statement(it->second);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
      SQLITE_OK) {
    Log::error(owner_, ": cannot prepare statement: ", sqlite3_errmsg(db_));
    sqlite3_finalize(stmt);
    return Statement(nullptr);
  }
  cache_.emplace(std::string(sql), stmt);
  return Statement(stmt);
}

bool LocalStore::exec(const char* sql) {
  if (!db_) return false;
  const int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) Log::error(owner_, ": ", sqlite3_errmsg(db_));
  return code == SQLITE_OK;
}

int64_t LocalStore::lastInsertId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

int LocalStore::changes() const { return db_ ? sqlite3_changes(db_) : 0; }

int64_t LocalStore::nowSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace tw
