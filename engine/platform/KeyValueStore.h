#pragma once
// The settings store: integers, floats and strings by key, in SQLite. Every set is its own
// committed transaction, so a value written is a value kept, whatever happens next.
//
// Types behave like a settings store's should: a key holds one type at a time, a set of another
// type replaces it, and a get of the wrong type returns the caller's default (as if absent).
//
// Nothing here throws or crashes the game. A database that cannot be opened or turns out to be
// corrupt is moved aside as "<name>.corrupt-<timestamp>" with one log line and a fresh one takes
// its place; if even that fails the store lives in memory for this session.

#include <cstdint>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace tw {

class KeyValueStore {
 public:
  KeyValueStore() = default;
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // The game's store. Until open() is called it is an in-memory store.
  static KeyValueStore& shared();

  // Opens (creating) the database at path, closing any open one. false when it fell back to
  // memory; the store is usable either way.
  bool open(const std::string& path);
  void close();
  bool isOpen() const { return db_ != nullptr; }
  // Empty when in memory.
  const std::string& path() const { return path_; }

  int getInt(std::string_view key, int defaultValue = 0);
  void setInt(std::string_view key, int value);
  float getFloat(std::string_view key, float defaultValue = 0.0f);
  void setFloat(std::string_view key, float value);
  std::string getString(std::string_view key, std::string_view defaultValue = "");
  void setString(std::string_view key, std::string_view value);

  bool hasKey(std::string_view key);
  void deleteKey(std::string_view key);
  void deleteAll();
  // Every set is already committed; kept for callers written against an explicit save.
  void save() {}
  // Runs `writes` as one transaction: the sets and deletes inside land together or not at all
  // (a crash in between leaves none of them). A call inside another joins the outer one. False,
  // with a log line, when they could not be committed; nothing of them is then kept.
  bool writeTogether(const std::function<void()>& writes);

 private:
  enum class Type { Integer, Float, Text };
  struct Found;

  // SQLITE_OK or the error that made the file unusable.
  int openAt(const std::string& path);
  bool openMemory();
  bool prepare();
  void finalize();
  void ensureOpen();
  // After a corruption error mid-session: move the file aside and start fresh.
  void recover(int code);
  void moveAside(const std::string& path);
  bool setValue(std::string_view key, Type type, int64_t i, double f, std::string_view s);
  bool lookup(std::string_view key, Found& found);
  // Checkpoints copy the log back into the database file and fsync: milliseconds. They run on
  // a connection of their own in the background, so a commit on the game's thread never waits.
  void startCheckpointer(const std::string& path);
  void stopCheckpointer();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  std::string path_;
  bool inTransaction_ = false;
  bool transactionFailed_ = false;  // a write inside the running transaction failed
  std::thread checkpointer_;
  std::mutex checkpointMutex_;
  std::condition_variable checkpointWake_;
  bool checkpointStop_ = false;
};

}  // namespace tw
