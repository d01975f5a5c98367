#pragma once
// The SQLite file behind a local service stand-in (purchases, scores, analytics, database
// writes, notifications, shares). Statements are prepared with bound parameters only; nothing a
// caller passes is ever spliced into SQL.
//
// Like the settings store it never takes the game down: a corrupt file is moved aside as
// "<name>.corrupt-<timestamp>" with one log line and a fresh one takes its place; a file that
// cannot be opened for another reason (not writable, busy) is left untouched, and the store
// lives in memory for this session, as it does when nothing else works.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace tw {

class LocalStore {
 public:
  // One prepared statement; bind with 1-based indices, then step() or run(). Statements are
  // cached per SQL text, so keep each in a tight scope and never hand control to other code
  // (listeners, callbacks) while one is alive.
  class Statement {
   public:
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<int64_t>(value)); }
    Statement& bind(int index, double value);
    // true while a row is available.
    bool step();
    // Steps to the end; true when it completed without error.
    bool run();
    int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    bool valid() const { return stmt_ != nullptr; }

   private:
    friend class LocalStore;
    explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
    sqlite3_stmt* stmt_ = nullptr;  // owned by the store's cache; reset when this goes
    int last_ = 0;
  };

  LocalStore() = default;
  ~LocalStore();
  LocalStore(const LocalStore&) = delete;
  LocalStore& operator=(const LocalStore&) = delete;

  // Opens (creating) the file and runs schema (idempotent CREATE ... IF NOT EXISTS statements).
  // false when it fell back to memory; the store is usable either way. An empty path is memory.
  bool open(const std::string& path, std::string_view schema, std::string_view owner);
  void close();
  bool isOpen() const { return db_ != nullptr; }
  bool inMemory() const { return path_.empty(); }
  const std::string& path() const { return path_; }

  // Prepared once per store and reused: the SQL text must be a literal, never caller data.
  Statement prepare(std::string_view sql);
  // Runs literal SQL (schema, transactions); never use it with caller data.
  bool exec(const char* sql);
  int64_t lastInsertId() const;
  int changes() const;

  // Seconds since the Unix epoch, for the timestamps the stores keep.
  static int64_t nowSeconds();

 private:
  int openAt(const std::string& path, std::string_view schema);
  bool moveAside(const std::string& path);

  void finalizeAll();

  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*, std::less<>> cache_;
  std::string path_;
  std::string owner_;
};

}  // namespace tw
