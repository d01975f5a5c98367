#pragma once
// The settings store: integers, floats and strings by key, in SQLite. Every set is its own
// committed transaction, so a value written is a value kept, whatever happens next.
//
// A key holds one type at a time and a set of another type replaces it. Numbers read as
// numbers whatever they were stored as: an integer read of a REAL or of numeric TEXT gives the
// number (out-of-range values clamp to the int range), a float read of an INTEGER or numeric
// TEXT likewise. Anything else of the wrong type reads as the caller's default.
//
// Nothing here throws, stalls a frame or loses what the game stored:
// - Only a database that SQLite reports corrupt, or that fails the check at open, is moved
//   aside as "<name>.corrupt-<timestamp>" (one log line) for a fresh one to take its place.
// - A file the game may not write (read-only file or directory) is left untouched and read
//   read-only: the player sees their progress, and this session's sets are kept in memory.
// - A set that cannot be committed now (another process holds the lock, the disk is full) is
//   kept and retried, in order, the newest value of each key winning; reads see it at once.
//   What is still kept at close is written beside the database ("<name>.kept") and stored
//   first thing at the next open.
// - The write-ahead log is checkpointed on a connection of its own in the background and kept
//   under a size limit; a log left large by an earlier session is truncated at open.
// If nothing at the path can be opened the store lives in memory for this session.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tw {

class KeyValueStore {
 public:
  // The log is truncated back to this size whenever a checkpoint lets it restart.
  static constexpr int64_t kLogSizeLimit = 1 << 20;
  // A log larger than this gets a truncating checkpoint (in the background, or at open).
  static constexpr int64_t kLogTruncateThreshold = 2 << 20;
  // Commits' frames in the log that wake the background checkpoint early.
  static constexpr int kCheckpointFrames = 64;
  // How long a set on the game's thread waits for another connection's lock before it is
  // kept for later instead: not at all. SQLite's busy wait sleeps in whole milliseconds and our
  // own checkpointer holds the lock for a moment now and then, so any wait here was a 1-3 ms
  // stall (the slowest sets); a kept set costs nothing, reads back at once and is stored with
  // the next retry.
  static constexpr int kLockWaitMs = 0;
  // How often kept sets are tried again.
  static constexpr int kRetryIntervalMs = 50;
  // A lock held this long is worth a log line; our own checkpoints hold it for milliseconds.
  static constexpr int kBusyLogAfterMs = 1000;

  KeyValueStore() = default;
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // The game's store. Until open() is called it is an in-memory store.
  static KeyValueStore& shared();

  // Opens (creating) the database at path, closing any open one. false when it fell back to
  // memory; the store is usable either way. vfs names the SQLite file layer to use (tests
  // inject faults through one); empty for the platform's own.
  bool open(const std::string& path, const std::string& vfs = {});
  // Tries once more to store what is kept (and writes what still is beside the database),
  // checkpoints, and closes.
  void close();
  bool isOpen() const { return db_ != nullptr; }
  // Empty when in memory.
  const std::string& path() const { return path_; }
  // The file is read but cannot be written; sets live in memory (and beside it at close).
  bool isReadOnly() const { return readOnly_; }

  int getInt(std::string_view key, int defaultValue = 0);
  void setInt(std::string_view key, int value);
  float getFloat(std::string_view key, float defaultValue = 0.0f);
  void setFloat(std::string_view key, float value);
  std::string getString(std::string_view key, std::string_view defaultValue = "");
  void setString(std::string_view key, std::string_view value);

  bool hasKey(std::string_view key);
  void deleteKey(std::string_view key);
  void deleteAll();
  // Every set is already committed or kept for retry; kept for callers written against an
  // explicit save.
  void save() {}

  // Runs `writes` as one transaction: the sets and deletes inside land together or not at all
  // (a crash in between leaves none of them), after every kept write. A call inside another
  // joins the outer one. False, with a log line, when they cannot be committed now (a lock held
  // elsewhere, a full disk, a read-only file); nothing of them is then kept, so a caller that
  // must not lose them (a purchase) can leave them to be delivered again.
  bool writeTogether(const std::function<void()>& writes);

  // Sets, deletes and clears not yet committed.
  size_t pendingWrites() const { return pending_.size(); }
  // Tries the kept writes again, at most every kRetryIntervalMs; costs nothing when none are
  // kept. The app calls it once a frame.
  void retryPendingWrites();
  // Tries them now; true when none are left.
  bool flushPendingWrites();
  // A truncating checkpoint on this thread: what the background does past the threshold, for
  // start-up, close and tests. false when the log could not be emptied.
  bool checkpointNow();

 private:
  struct Value {
    int type = 0;  // SQLite's type code; 0 for absent
    int64_t i = 0;
    double f = 0.0;
    std::string s;
  };
  struct Op {
    enum class Kind { Set, Delete, DeleteAll } kind;
    std::string key;
    Value value;
  };
  enum class Opened { Ok, Corrupt, NotWritable, Failed };

  Opened openAt(const std::string& path, bool readOnly, bool immutable, int& code);
  bool openMemory();
  bool prepare();
  void finalize();
  void ensureOpen();
  // After a corruption error mid-session: move the file aside and start fresh.
  void recover(int code);
  bool moveAside(const std::string& path);
  void write(Op op);
  // One operation as its own statement; SQLITE_DONE on success.
  int apply(const Op& op);
  // Keeps op for retry, dropping what it supersedes.
  void keep(Op op);
  bool flushPending();
  bool truncateLog();
  // Changes still kept at close go to "<path>.kept" and are stored first at the next open.
  std::string keptPath() const;
  void saveKept();
  void loadKept();
  void noteWriteFailure(int code, std::string_view what);
  bool lookup(std::string_view key, Value& found);
  void remember(const Op& op);
  void startCheckpointer();
  void stopCheckpointer();
  void wakeCheckpointer(bool truncate);
  static int onCommit(void* self, sqlite3* db, const char* name, int frames);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  std::string path_;
  std::string vfs_;
  bool readOnly_ = false;

  std::vector<Op> pending_;
  // The last value seen of each key, for a read that fails for a passing reason: a default in
  // its place would be written back as the new value by the next increment.
  std::unordered_map<std::string, Value> known_;
  int64_t nextRetryMs_ = 0;
  bool failing_ = false;
  bool failureLogged_ = false;
  bool inTransaction_ = false;
  bool transactionFailed_ = false;   // a write inside the running transaction failed
  std::vector<Op> transactionOps_;   // remembered once it commits
  int64_t failingSinceMs_ = 0;

  std::thread checkpointer_;
  std::mutex checkpointMutex_;
  std::condition_variable checkpointWake_;
  bool checkpointStop_ = false;
  bool checkpointRequested_ = false;
  bool truncateRequested_ = false;
  std::atomic<bool> wakePending_{false};
};

}  // namespace tw
