/*
 * Stores settings as key and value rows in one SQLite table and holds on to writes the database
 * cannot take yet. Setters and deletes build an Op for write, which applies it at once or queues
 * it in pending_, to be flushed later in one transaction. Reads go through lookup: the queue
 * first, then the table, then known_, the values last seen. What close cannot flush is saved
 * beside the database file and queued again by the next open. An empty path_ means the store is in
 * memory. A second thread with its own connection copies the write-ahead log into the file.
 */
#include "engine/platform/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"

namespace tw {

namespace fs = std::filesystem;

namespace {

constexpr int kOpenWaitMs = 500;        // start-up, before the first frame
constexpr int kCloseWaitMs = 250;       // the last chance for kept sets
constexpr int kCheckpointWaitMs = 100;  // the background connection's own waits

// Extended codes carry the primary one in their low byte: 267, a kind of SQLITE_CORRUPT, masks to
// 11.
bool isCorruption(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Errors that say this process may not write the file (or create its log and index beside it).
bool isNotWritable(int code) {
  switch (code & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return true;
    default:
      return false;
  }
}

int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// 0 when the size cannot be read, so a missing log counts as an empty one.
int64_t fileSize(const std::string& path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  return ec ? 0 : static_cast<int64_t>(size);
}

int64_t nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// "file:" URI of a path, for the parameters only a URI can carry.
std::string fileUri(const std::string& path, const char* query) {
  std::string uri = "file:";
  for (char c : path) {
    // These three have a meaning of their own in a URI and would cut or change the path: a#1.db
    // becomes file:a%231.db before the query.
    if (c == '%' || c == '?' || c == '#') {
      static const char* hex = "0123456789ABCDEF";
      uri += '%';
      uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xf];
      uri += hex[static_cast<unsigned char>(c) & 0xf];
    } else {
      uri += c;
    }
  }
  return uri + "?" + query;
}

// A number written as text by hand or by another tool: the whole text, spaces around allowed.
bool parseNumber(std::string_view text, bool& isInteger, int64_t& i, double& d) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // from_chars accepts a minus sign but no plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto ri = std::from_chars(text.data(), end, i);
  // The whole text must be used up: for 12.7 the integer read stops at the point, so the text goes
  // on to the double below. So does an integer too large for int64_t.
  if (ri.ec == std::errc() && ri.ptr == end) {
    isInteger = true;
    return true;
  }
  auto rd = std::from_chars(text.data(), end, d);
  if ((rd.ec == std::errc() || rd.ec == std::errc::result_out_of_range) && rd.ptr == end) {
    if (rd.ec == std::errc::result_out_of_range) d = text.front() == '-' ? -HUGE_VAL : HUGE_VAL;
    isInteger = false;
    return true;
  }
  return false;
}

// 5000000000 becomes INT_MAX, where a bare cast would wrap to 705032704.
int clampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// False only for NaN, with out left untouched. The bounds come before the cast because casting a
// double outside int's range is undefined: 1e10 gives INT_MAX, -2.9 gives -2.
bool doubleToInt(double d, int& out) {
  if (std::isnan(d)) return false;
  if (d >= static_cast<double>(INT_MAX)) {
    out = INT_MAX;
  } else if (d <= static_cast<double>(INT_MIN)) {
    out = INT_MIN;
  } else {
    out = static_cast<int>(d);  // towards zero, as a cast would
  }
  return true;
}

float doubleToFloat(double d) {
  constexpr double kMax = std::numeric_limits<float>::max();
  // A finite double past float's range is undefined to cast, so 1e300 becomes the largest float;
  // infinities and NaN pass through.
  if (std::isfinite(d)) d = std::clamp(d, -kMax, kMax);
  return static_cast<float>(d);
}

}  // namespace

// close gives queued writes their last try and joins the checkpoint thread; destroying a
// std::thread that is still joinable would end the program.
KeyValueStore::~KeyValueStore() { close(); }

KeyValueStore& KeyValueStore::shared() {
  static KeyValueStore store;
  return store;
}

// True when the store sits on the file, even if only for reading; false when it fell back to
// memory. A failed openAt may leave a handle and statements behind, so finalize runs before the
// file is moved or opened again.
bool KeyValueStore::open(const std::string& path, const std::string& vfs) {
  close();
  vfs_ = vfs;
  int code = SQLITE_OK;
  Opened result = openAt(path, false, false, code);
  if (result == Opened::Ok) {
    // path_ comes first: the checkpoint thread copies it, and loadKept builds its file name from
    // it.
    path_ = path;
    startCheckpointer();
    loadKept();
    return true;
  }
  finalize();
  std::error_code ec;
  const bool isDirectory = fs::is_directory(path, ec);
  const bool present = !isDirectory && fs::exists(path, ec);
  if (result == Opened::Corrupt || isDirectory) {
    // A directory in the file's place holds no store either; moving it keeps whatever it holds.
    if (moveAside(path)) {
      result = openAt(path, false, false, code);
      if (result == Opened::Ok) {
        path_ = path;
        startCheckpointer();
        loadKept();
        return true;
      }
      finalize();
    } else {
      openMemory();
      return false;
    }
  } else if (present) {
    // The player's progress is in there: read it, write nothing, move nothing.
    // With no log beside it the file alone holds everything: read it as immutable, which
    // creates no log or index files beside it (they would keep it read-only for good). A log
    // left by a killed session holds the last commits, so it is read through SQLite's own
    // read-only open; failing that (no index can be made), the file as it stands.
    int readCode = SQLITE_OK;
    // file_size returns a huge number when it fails, so the error code has to be checked too.
    const bool hasLog = fs::file_size(path + "-wal", ec) > 0 && !ec;
    Opened readOnly = openAt(path, true, !hasLog, readCode);
    if (readOnly != Opened::Ok && hasLog) {
      finalize();
      readOnly = openAt(path, true, true, readCode);
    }
    if (readOnly == Opened::Ok) {
      path_ = path;
      // Set before loadKept, which then only queues the kept changes; lookup shows them over the
      // file's own rows. No checkpoint thread runs in this mode.
      readOnly_ = true;
      Log::warning("KeyValueStore: ", path, " cannot be written (", sqlite3_errstr(code),
                   "); progress is read from it as it is, and changes are kept beside it if they can be");
      loadKept();
      return true;
    }
    finalize();
  }
  Log::error("KeyValueStore: cannot open ", path, " (", sqlite3_errstr(code),
             "); the file is left as it is and settings are kept in memory");
  openMemory();
  return false;
}

// The order matters: flushing needs the open connection, and saveKept needs both path_ and the
// queue, so these are cleared only afterwards.
void KeyValueStore::close() {
  stopCheckpointer();
  if (db_ && !pending_.empty() && !readOnly_) {
    sqlite3_busy_timeout(db_, kCloseWaitMs);
    // A full disk may only take them once the log is emptied.
    if (!flushPending() && checkpointNow()) flushPending();
  }
  if (!pending_.empty()) saveKept();
  finalize();
  pending_.clear();
  known_.clear();
  failing_ = failureLogged_ = false;
  readOnly_ = false;
  path_.clear();
}

std::string KeyValueStore::keptPath() const { return path_ + ".kept"; }

// Writes the queue in order as a JSON array, one object per operation: a clear and then gold set
// to 5 become {"clear":true} and {"key":"gold","int":5}. The member name carries the type, so
// loadKept can tell an integer from a float. An in-memory store has no path to save beside.
void KeyValueStore::saveKept() {
  if (path_.empty()) return;
  Json::Value ops = Json::Value::array();
  for (const Op& op : pending_) {
    Json::Value o = Json::Value::object();
    if (op.kind == Op::Kind::DeleteAll) {
      o["clear"] = true;
    } else {
      o["key"] = op.key;
      const Value& v = op.value;
      if (op.kind == Op::Kind::Delete) o["delete"] = true;
      else if (v.type == SQLITE_INTEGER) o["int"] = v.i;
      else if (v.type == SQLITE_FLOAT) o["float"] = v.f;
      else o["text"] = v.s;
    }
    ops.push_back(std::move(o));
  }
  if (Files::writeTextAtomic(keptPath(), Json::dump(ops))) {
    Log::warning("KeyValueStore: ", pending_.size(), " changes could not be stored before closing; kept in ",
                 keptPath(), " for the next start");
  } else {
    Log::error("KeyValueStore: ", pending_.size(), " changes could not be stored before closing ", path_);
  }
}

// Puts the saved operations back through keep, as if they had just been written, then tries to
// store them. Entries without a usable shape are skipped and not counted.
void KeyValueStore::loadKept() {
  const std::string kept = keptPath();
  if (!Files::exists(kept)) return;
  std::optional<Json::Value> ops = Json::readFile(kept, kept);
  size_t count = 0;
  if (ops && ops->is_array()) {
    for (const Json::Value& o : *ops) {
      if (!o.is_object()) continue;
      if (Json::get(o, "clear", false)) {
        keep(Op{Op::Kind::DeleteAll, {}, {}});
      } else if (auto key = o.find("key"); key != o.end() && key->is_string()) {
        Op op{Op::Kind::Set, key->get<std::string>(), {}};
        if (Json::get(o, "delete", false)) op.kind = Op::Kind::Delete;
        else if (auto i = o.find("int"); i != o.end() && i->is_number_integer()) op.value = {SQLITE_INTEGER, i->get<int64_t>(), 0.0, {}};
        else if (auto f = o.find("float"); f != o.end() && f->is_number()) op.value = {SQLITE_FLOAT, 0, f->get<double>(), {}};
        else if (auto t = o.find("text"); t != o.end() && t->is_string()) op.value = {SQLITE_TEXT, 0, 0.0, t->get<std::string>()};
        else continue;
        keep(std::move(op));
      } else {
        continue;
      }
      ++count;
    }
  }
  if (readOnly_) return;  // an overlay until the file can take them
  // The file goes only after the commit. If the app dies between the two, the next start replays
  // the same operations to the same result.
  if (flushPending()) {
    Files::remove(kept);
    Log::info("KeyValueStore: ", count, " changes kept by an earlier session stored");
  }
}

// Needs path_ set. The flags are reset while no thread runs, so they need no lock here.
void KeyValueStore::startCheckpointer() {
  stopCheckpointer();
  checkpointStop_ = false;
  checkpointRequested_ = truncateRequested_ = false;
  wakePending_ = false;
  // path and vfs are copies, so the thread never reads those members while their owner changes
  // them. Through this it touches only the checkpoint flags, their mutex and the condition
  // variable.
  checkpointer_ = std::thread([this, path = path_, vfs = vfs_] {
    sqlite3* db = nullptr;
    // Opened without SQLITE_OPEN_CREATE: if the file is gone, the thread ends instead of making an
    // empty one.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, vfs.empty() ? nullptr : vfs.c_str()) != SQLITE_OK) {
      sqlite3_close_v2(db);
      return;
    }
    sqlite3_busy_timeout(db, kCheckpointWaitMs);
    const std::string limit = "PRAGMA journal_size_limit=" + std::to_string(kLogSizeLimit);
    exec(db, limit.c_str());
    // A connection that has never read has no log open, and a checkpoint on it copies nothing.
    exec(db, "SELECT 1 FROM kv LIMIT 1");
    const std::string walPath = path + "-wal";
    std::unique_lock lock(checkpointMutex_);
    for (;;) {
      // The result is ignored: a timeout goes on to a checkpoint as well, so the log is copied
      // about once a second even without a request.
      checkpointWake_.wait_for(lock, std::chrono::seconds(1),
                               [this] { return checkpointStop_ || checkpointRequested_; });
      if (checkpointStop_) break;
      bool truncate = truncateRequested_;
      // Cleared before the lock is released, so a request that arrives during the checkpoint stays
      // set and starts the next round at once.
      checkpointRequested_ = truncateRequested_ = false;
      wakePending_ = false;
      lock.unlock();
      if (!truncate) truncate = fileSize(walPath) > kLogTruncateThreshold;
      // Passive copies what it can and never holds up the game's commits; truncating waits
      // for the writer and empties the file.
      const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, truncate ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE,
                                               nullptr, nullptr);
      lock.lock();
      // Only the truncate flag is set, not the request, so a failed try waits for the timeout or
      // the next wake instead of spinning.
      if (truncate && rc != SQLITE_OK) truncateRequested_ = true;  // next round
    }
    lock.unlock();
    sqlite3_close_v2(db);
  });
}

// Does nothing when no thread runs, so finalize and startCheckpointer can call it at any time. The
// flag is set under the mutex; otherwise the thread could miss both the change and the notify and
// sleep until its timeout. A checkpoint under way is waited for.
void KeyValueStore::stopCheckpointer() {
  if (!checkpointer_.joinable()) return;
  {
    std::lock_guard lock(checkpointMutex_);
    checkpointStop_ = true;
  }
  checkpointWake_.notify_all();
  checkpointer_.join();
}

void KeyValueStore::wakeCheckpointer(bool truncate) {
  if (!checkpointer_.joinable()) return;
  // A plain wake passes once until the thread clears wakePending_, so a run of commits does not
  // take the mutex each time. A truncate request goes through regardless, as it asks for more than
  // a wake already pending.
  if (!truncate && wakePending_.exchange(true)) return;
  {
    std::lock_guard lock(checkpointMutex_);
    checkpointRequested_ = true;
    truncateRequested_ = truncateRequested_ || truncate;
  }
  checkpointWake_.notify_one();
}

// SQLite calls this after a commit in WAL mode with the number of pages in the log. It only wakes
// the thread, so the commit does not wait for the copying. An error returned here would be
// reported by the statement that committed.
int KeyValueStore::onCommit(void* self, sqlite3* /*db*/, const char* /*name*/, int frames) {
  if (frames >= kCheckpointFrames) static_cast<KeyValueStore*>(self)->wakeCheckpointer(false);
  return SQLITE_OK;
}

bool KeyValueStore::checkpointNow() {
  if (!db_ || readOnly_ || path_.empty()) return false;
  return truncateLog();
}

// Needs an open, writable db_. Leaves the busy timeout at kLockWaitMs, whatever it was before.
bool KeyValueStore::truncateLog() {
  sqlite3_busy_timeout(db_, kCheckpointWaitMs);
  const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  sqlite3_busy_timeout(db_, kLockWaitMs);
  return rc == SQLITE_OK;
}

// Statements go before the connection, because sqlite3_close_v2 keeps a connection alive until its
// last statement is finalized. Null pointers are skipped or ignored, so it may run twice. The
// queue and known_ are left alone and so outlive a recovery.
void KeyValueStore::finalize() {
  stopCheckpointer();
  for (sqlite3_stmt** s : {&get_, &set_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

// On any result but Ok, code holds the SQLite error and db_ may still be open. The caller must run
// finalize before another try, which would overwrite the handle.
KeyValueStore::Opened KeyValueStore::openAt(const std::string& path, bool readOnly, bool immutable, int& code) {
  const char* vfs = vfs_.empty() ? nullptr : vfs_.c_str();
  if (immutable) {
    code = sqlite3_open_v2(fileUri(path, "immutable=1").c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfs);
  } else {
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    code = sqlite3_open_v2(path.c_str(), &db_, flags, vfs);
  }
  if (code != SQLITE_OK) return isNotWritable(code) ? Opened::NotWritable : Opened::Failed;
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kOpenWaitMs);
  auto failed = [&](int rc) {
    code = rc;
    return isCorruption(rc) ? Opened::Corrupt : isNotWritable(rc) ? Opened::NotWritable : Opened::Failed;
  };
  if (!readOnly) {
    // SQLite opens a file it may not write read-only without a word.
    if (sqlite3_db_readonly(db_, "main") == 1) return failed(SQLITE_READONLY);
    // WAL with NORMAL sync: a commit survives the app dying at any point; only a power cut can
    // lose the last few, and it never corrupts the file. Checkpoints are ours (startCheckpointer).
    const std::string limit = "PRAGMA journal_size_limit=" + std::to_string(kLogSizeLimit);
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", limit.c_str()}) {
      if (int rc = exec(db_, sql); rc != SQLITE_OK) return failed(rc);
    }
  }
  // A garbage or damaged file only shows itself when pages are read; check it now, while the
  // store is tiny, rather than mid-game.
  sqlite3_stmt* check = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc != SQLITE_OK) return failed(rc);
  rc = sqlite3_step(check);
  const unsigned char* verdict = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
  const bool healthy = verdict && std::string_view(reinterpret_cast<const char*>(verdict)) == "ok";
  sqlite3_finalize(check);
  // A row other than ok, or no row at all, means damage. Other codes are passed on, so a file that
  // is merely locked is not moved aside as corrupt.
  if (!healthy) return failed(rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_CORRUPT : rc);
  if (!readOnly) {
    rc = exec(db_, "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
    if (rc != SQLITE_OK) return failed(rc);
  }
  // Compiling the statements also proves that kv has the key and value columns they name.
  if (!prepare()) {
    rc = sqlite3_extended_errcode(db_);
    // A kv table that is not ours (another program's database in our file's place) fails the
    // check as surely as a damaged page.
    if (!readOnly && (rc & 0xff) == SQLITE_ERROR) return failed(SQLITE_CORRUPT);
    return failed(rc);
  }
  if (!readOnly) {
    // Replaces SQLite's automatic checkpoints, which use the same hook, so a commit no longer
    // copies the log itself.
    sqlite3_wal_hook(db_, &KeyValueStore::onCommit, this);
    if (const int64_t log = fileSize(path + "-wal"); log > kLogTruncateThreshold) {
      const bool emptied = truncateLog();
      Log::info("KeyValueStore: write-ahead log of ", log, " bytes left by an earlier session ",
                emptied ? "checkpointed" : "could not be checkpointed yet");
    }
  }
  sqlite3_busy_timeout(db_, kLockWaitMs);
  return Opened::Ok;
}

// pending_ and known_ stay as they are, so queued writes can still be flushed into the new table.
bool KeyValueStore::openMemory() {
  finalize();
  path_.clear();
  readOnly_ = false;
  if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) return false;
  return exec(db_, "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID") == SQLITE_OK && prepare();
}

// On failure the statements compiled so far stay set until finalize frees them.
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

// Lets reads and writes come before open. A later open closes this memory store first, and its
// values are not carried over.
void KeyValueStore::ensureOpen() {
  if (db_) return;
  Log::info("KeyValueStore: not opened yet; settings are kept in memory");
  openMemory();
}

// On false the file still stands at path, so callers go to memory instead of opening it again.
bool KeyValueStore::moveAside(const std::string& path) {
  std::error_code ec;
  const std::string aside = Files::moveDatabaseAside(path, ec);
  if (ec) {
    Log::error("KeyValueStore: ", path, " is corrupt and could not be moved aside (", ec.message(),
               "); the file is left as it is and settings are kept in memory");
    return false;
  }
  Log::error("KeyValueStore: ", path, " is unreadable or corrupt; moved to ", aside, "; starting a fresh store");
  return true;
}

// Replaces a damaged store with an empty one at the same path, or with memory if that fails. It
// closes the connection and its statements, so it must not run inside a transaction. write,
// flushPending and lookup try once more after it.
void KeyValueStore::recover(int code) {
  if (path_.empty()) {
    Log::error("KeyValueStore: in-memory store failed (", sqlite3_errstr(code), "); starting afresh");
    openMemory();
    return;
  }
  const std::string path = path_;
  // The connection and the checkpoint thread must let go of the file before it is moved.
  finalize();
  readOnly_ = false;
  int openCode = SQLITE_OK;
  if (moveAside(path) && openAt(path, false, false, openCode) == Opened::Ok) {
    path_ = path;
    startCheckpointer();
    return;
  }
  if (db_) Log::error("KeyValueStore: cannot reopen ", path, "; settings are kept in memory");
  openMemory();
}

// Success is SQLITE_DONE, not SQLITE_OK. The statement is picked anew on each call because recover
// replaces them all.
int KeyValueStore::apply(const Op& op) {
  sqlite3_stmt* s = op.kind == Op::Kind::Set ? set_ : op.kind == Op::Kind::Delete ? delete_ : deleteAll_;
  if (op.kind != Op::Kind::DeleteAll)
    sqlite3_bind_text(s, 1, op.key.data(), static_cast<int>(op.key.size()), SQLITE_TRANSIENT);
  if (op.kind == Op::Kind::Set) {
    const Value& v = op.value;
    if (v.type == SQLITE_INTEGER) sqlite3_bind_int64(s, 2, v.i);
    if (v.type == SQLITE_FLOAT) sqlite3_bind_double(s, 2, v.f);
    if (v.type == SQLITE_TEXT) sqlite3_bind_text(s, 2, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT);
  }
  const int rc = sqlite3_step(s);
  // Reset ends the statement, so it holds no lock and can be bound again; clearing drops the
  // copied key and value.
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return rc;
}

// Only for operations already committed, since lookup falls back on known_ when the table cannot
// be read.
void KeyValueStore::remember(const Op& op) {
  switch (op.kind) {
    case Op::Kind::Set: known_[op.key] = op.value; break;
    case Op::Kind::Delete: known_.erase(op.key); break;
    case Op::Kind::DeleteAll: known_.clear(); break;
  }
}

void KeyValueStore::keep(Op op) {
  // A later write of a key makes every earlier one of it moot; a clear makes all of them moot.
  if (op.kind == Op::Kind::DeleteAll) {
    pending_.clear();
  } else {
    // An earlier clear stays, as it still has to wipe the table first: clear, a=1, b=2 and then
    // a=3 leave clear, b=2, a=3.
    std::erase_if(pending_, [&](const Op& p) { return p.kind != Op::Kind::DeleteAll && p.key == op.key; });
  }
  pending_.push_back(std::move(op));
}

// Sets the next retry time and logs once per spell of failures, which ends when flushPending
// succeeds. A busy or locked database is logged only after the spell has lasted kBusyLogAfterMs.
void KeyValueStore::noteWriteFailure(int code, std::string_view what) {
  const int64_t now = nowMs();
  nextRetryMs_ = now + kRetryIntervalMs;
  // On a full disk, emptying the log may free the room the write needs.
  if ((code & 0xff) == SQLITE_FULL) wakeCheckpointer(true);
  if (!failing_) {
    failing_ = true;
    failingSinceMs_ = now;
  }
  const bool busy = (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
  if (failureLogged_ || (busy && now - failingSinceMs_ < kBusyLogAfterMs)) return;
  failureLogged_ = true;
  Log::warning("KeyValueStore: cannot store ", what, " now (", sqlite3_errstr(code),
               "); kept, and stored as soon as the database allows");
}

void KeyValueStore::write(Op op) {
  ensureOpen();
  if (inTransaction_) {
    // After one failure the whole group will be rolled back, so later writes of it are dropped.
    if (transactionFailed_) return;
    const int rc = apply(op);
    if (rc != SQLITE_DONE) {
      Log::error("KeyValueStore: cannot store \"", op.key, "\": ", sqlite3_errstr(rc));
      transactionFailed_ = true;
      return;
    }
    transactionOps_.push_back(std::move(op));
    return;
  }
  if (readOnly_) {
    keep(std::move(op));
    return;
  }
  // Behind kept writes: in order, never ahead of them.
  if (!pending_.empty()) {
    keep(std::move(op));
    // Keeps to the retry time, so a burst of writes does not wait for a locked database at each
    // one.
    retryPendingWrites();
    return;
  }
  int rc = SQLITE_OK;
  for (int attempt = 0; attempt < 2; ++attempt) {
    rc = apply(op);
    if (rc == SQLITE_DONE) {
      remember(op);
      return;
    }
    // Only corruption earns a second try at once, on the store recover has opened; a lock or a
    // full disk sends the write to the queue.
    if (!isCorruption(rc)) break;
    recover(rc);
  }
  const std::string what = op.kind == Op::Kind::DeleteAll ? std::string("the clearing of all keys")
                                                          : "\"" + op.key + "\"";
  keep(std::move(op));
  noteWriteFailure(rc, what);
}

// True when nothing is left in the queue. On failure the queue stays whole and the next retry time
// is set.
bool KeyValueStore::flushPending() {
  if (pending_.empty()) return true;
  if (readOnly_ || !db_) return false;
  int rc = SQLITE_OK;
  for (int attempt = 0; attempt < 2; ++attempt) {
    // One transaction: all of them, in order, or none.
    rc = exec(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) {
      for (const Op& op : pending_) {
        rc = apply(op);
        if (rc != SQLITE_DONE) break;
      }
      // The queue is not empty here, so the loop ran, and SQLITE_DONE means its last operation and
      // all before it went through.
      if (rc == SQLITE_DONE) rc = exec(db_, "COMMIT");
    }
    if (rc == SQLITE_OK) {
      const size_t stored = pending_.size();
      for (const Op& op : pending_) remember(op);
      pending_.clear();
      if (failureLogged_) Log::info("KeyValueStore: ", stored, " kept changes stored");
      failing_ = failureLogged_ = false;
      return true;
    }
    // Some errors make SQLite roll back by itself; autocommit is then on again and a ROLLBACK
    // would fail.
    if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
    if (!isCorruption(rc)) break;
    recover(rc);
  }
  noteWriteFailure(rc, std::to_string(pending_.size()) + " changes");
  return false;
}

// Runs writes as one transaction: all of them are stored or none. On a read-only store, or while
// queued writes cannot be flushed, writes is not called and the result is false. A nested call
// joins the outer transaction, so its true only means that nothing has failed so far.
bool KeyValueStore::writeTogether(const std::function<void()>& writes) {
  if (inTransaction_) {
    writes();
    return !transactionFailed_;
  }
  ensureOpen();
  // After what is kept, never ahead of it.
  int rc = readOnly_ ? SQLITE_READONLY : flushPending() ? exec(db_, "BEGIN IMMEDIATE") : SQLITE_BUSY;
  if (rc != SQLITE_OK) {
    Log::error("KeyValueStore: cannot start a transaction: ", sqlite3_errstr(rc));
    return false;
  }
  inTransaction_ = true;
  transactionFailed_ = false;
  transactionOps_.clear();
  writes();
  inTransaction_ = false;
  // SQLITE_ABORT only steers past the commit; write has already logged the error behind it.
  rc = transactionFailed_ ? SQLITE_ABORT : exec(db_, "COMMIT");
  if (rc == SQLITE_OK) {
    for (const Op& op : transactionOps_) remember(op);
    transactionOps_.clear();
    return true;
  }
  if (!transactionFailed_) Log::error("KeyValueStore: cannot commit a transaction: ", sqlite3_errstr(rc));
  if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
  transactionOps_.clear();
  transactionFailed_ = false;
  return false;
}

void KeyValueStore::retryPendingWrites() {
  if (pending_.empty() || readOnly_ || nowMs() < nextRetryMs_) return;
  flushPending();
}

// Tries at once, whatever the retry time says.
bool KeyValueStore::flushPendingWrites() { return flushPending(); }

bool KeyValueStore::lookup(std::string_view key, Value& found) {
  ensureOpen();
  // Newest first, so the latest operation on a key decides. A queued clear hides the table: with
  // clear, a=1 queued, a is 1 and b is absent.
  for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
    if (it->kind == Op::Kind::DeleteAll) return false;
    if (it->key != key) continue;
    if (it->kind == Op::Kind::Delete) return false;
    found = it->value;
    return true;
  }
  int rc = SQLITE_OK;
  for (int attempt = 0; attempt < 2; ++attempt) {
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) {
      found.type = sqlite3_column_type(get_, 0);
      if (found.type == SQLITE_INTEGER) found.i = sqlite3_column_int64(get_, 0);
      if (found.type == SQLITE_FLOAT) found.f = sqlite3_column_double(get_, 0);
      if (found.type == SQLITE_TEXT) {
        const unsigned char* t = sqlite3_column_text(get_, 0);
        // The byte count sets the length, so zero bytes inside the text survive.
        found.s.assign(t ? reinterpret_cast<const char*>(t) : "", static_cast<size_t>(sqlite3_column_bytes(get_, 0)));
      }
    }
    sqlite3_reset(get_);
    sqlite3_clear_bindings(get_);
    // Inside a transaction the value may yet be rolled back: not one to fall back on.
    if (rc == SQLITE_ROW) {
      if (!inTransaction_) known_[std::string(key)] = found;
      return true;
    }
    if (rc == SQLITE_DONE) {
      if (!inTransaction_) known_.erase(std::string(key));
      return false;
    }
    // recover would close the connection under the caller's open transaction, so inside one the
    // read goes straight to the last value seen.
    if (!isCorruption(rc) || inTransaction_) break;
    recover(rc);
  }
  Log::warning("KeyValueStore: cannot read \"", key, "\" now (", sqlite3_errstr(rc), "); using the last value seen");
  auto it = known_.find(std::string(key));
  if (it == known_.end()) return false;
  found = it->second;
  return true;
}

// Stored text counts only if all of it is a number: 1e3 gives 1000, 12.7 gives 12, and 12px gives
// the default.
int KeyValueStore::getInt(std::string_view key, int defaultValue) {
  Value v;
  if (!lookup(key, v)) return defaultValue;
  int out = defaultValue;
  switch (v.type) {
    case SQLITE_INTEGER: return clampToInt(v.i);
    case SQLITE_FLOAT: return doubleToInt(v.f, out) ? out : defaultValue;
    case SQLITE_TEXT: {
      bool isInteger = false;
      int64_t i = 0;
      double d = 0.0;
      if (!parseNumber(v.s, isInteger, i, d)) return defaultValue;
      if (isInteger) return clampToInt(i);
      return doubleToInt(d, out) ? out : defaultValue;
    }
    default: return defaultValue;
  }
}

float KeyValueStore::getFloat(std::string_view key, float defaultValue) {
  Value v;
  if (!lookup(key, v)) return defaultValue;
  switch (v.type) {
    case SQLITE_FLOAT: return doubleToFloat(v.f);
    // Large integers are rounded: 16777217 becomes 16777216.
    case SQLITE_INTEGER: return static_cast<float>(v.i);
    case SQLITE_TEXT: {
      bool isInteger = false;
      int64_t i = 0;
      double d = 0.0;
      if (!parseNumber(v.s, isInteger, i, d)) return defaultValue;
      return isInteger ? static_cast<float>(i) : doubleToFloat(d);
    }
    default: return defaultValue;
  }
}

// Numbers are not converted: a key stored with setInt gives the default here.
std::string KeyValueStore::getString(std::string_view key, std::string_view defaultValue) {
  Value v;
  if (!lookup(key, v) || v.type != SQLITE_TEXT) return std::string(defaultValue);
  return v.s;
}

void KeyValueStore::setInt(std::string_view key, int value) {
  write(Op{Op::Kind::Set, std::string(key), Value{SQLITE_INTEGER, value, 0.0, {}}});
}

// A finite float has an exact double, so getFloat returns the same value: 0.1f is stored as about
// 0.1000000015 and narrows back to 0.1f.
void KeyValueStore::setFloat(std::string_view key, float value) {
  write(Op{Op::Kind::Set, std::string(key), Value{SQLITE_FLOAT, 0, static_cast<double>(value), {}}});
}

void KeyValueStore::setString(std::string_view key, std::string_view value) {
  write(Op{Op::Kind::Set, std::string(key), Value{SQLITE_TEXT, 0, 0.0, std::string(value)}});
}

// Sees queued changes too: a key whose delete is still queued is already gone.
bool KeyValueStore::hasKey(std::string_view key) {
  Value found;
  return lookup(key, found);
}

void KeyValueStore::deleteKey(std::string_view key) { write(Op{Op::Kind::Delete, std::string(key), {}}); }

// One operation with an empty key; if it has to be queued, keep drops everything queued before it.
void KeyValueStore::deleteAll() { write(Op{Op::Kind::DeleteAll, {}, {}}); }

}  // namespace tw
