// The settings store on a hostile device: files it may not write, another process holding its
// lock, a full disk, a log left large. In every case the player's progress stays readable and
// nothing stored is lost, moved or deleted.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "support/FaultVfs.h"

namespace {

namespace fs = std::filesystem;
using tw::KeyValueStore;

std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

int64_t sizeOf(const std::string& path) {
  std::error_code ec;
  const auto n = fs::file_size(path, ec);
  return ec ? 0 : static_cast<int64_t>(n);
}

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Reads a key through a connection of its own, as another process would.
struct Peer {
  explicit Peer(const std::string& path) { sqlite3_open(path.c_str(), &db); }
  ~Peer() { sqlite3_close(db); }
  int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
  // -1 when absent.
  int64_t get(const char* key) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
    const int64_t v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    return v;
  }
  sqlite3* db = nullptr;
};

class StoreFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    FaultVfs::install();
    FaultVfs::faults() = {};
    path = dir.file("settings.sqlite");
    // A player's progress, closed cleanly.
    KeyValueStore store;
    ASSERT_TRUE(store.open(path));
    store.setInt("candy_count", 1234);
    store.setInt("highscore", 987);
  }
  void TearDown() override { FaultVfs::faults() = {}; }

  TempDir dir;
  std::string path;
};

TEST_F(StoreFaults, AFileThatMayNotBeWrittenIsReadAndLeftUntouched) {
  // A 0444 file, and a directory where nothing may be created: the store had moved the first
  // aside and deleted what it could not move, and the player started again from 0 candies.
  struct Case {
    const char* name;
    FaultVfs::Faults faults;
  };
  for (const Case& c : {Case{"read-only file", {.readOnlyDatabase = true}},
                        Case{"read-only directory", {.noNewFiles = true}},
                        Case{"both", {.readOnlyDatabase = true, .noNewFiles = true}}}) {
    SCOPED_TRACE(c.name);
    const std::string before = bytesOf(path);
    FaultVfs::faults() = c.faults;
    tw::LogCapture log;
    {
      KeyValueStore store;
      EXPECT_TRUE(store.open(path, FaultVfs::kName));
      EXPECT_TRUE(store.isReadOnly());
      EXPECT_EQ(store.getInt("candy_count"), 1234);
      EXPECT_EQ(store.getInt("highscore"), 987);
      // The session goes on as usual; its changes are the session's until the file can take them.
      store.setInt("candy_count", store.getInt("candy_count") + 5);
      store.deleteKey("highscore");
      EXPECT_EQ(store.getInt("candy_count"), 1239);
      EXPECT_FALSE(store.hasKey("highscore"));
    }
    EXPECT_TRUE(log.containsSubstring("cannot be written")) << log.texts().front();
    FaultVfs::faults() = {};
    EXPECT_EQ(bytesOf(path), before);
    for (const std::string& name : namesIn(dir.path())) EXPECT_EQ(name.find(".corrupt"), std::string::npos) << name;
    // Once it may be written again, the session's changes land first.
    KeyValueStore again;
    ASSERT_TRUE(again.open(path));
    EXPECT_FALSE(again.isReadOnly());
    EXPECT_EQ(again.getInt("candy_count"), 1239);
    EXPECT_FALSE(again.hasKey("highscore"));
    EXPECT_FALSE(fs::exists(path + ".kept"));
    again.setInt("candy_count", 1234);
    again.setInt("highscore", 987);
  }
}

TEST_F(StoreFaults, WhatALockHeldPastClosingKeepsIsStoredAtTheNextStart) {
  Peer other(path);
  {
    KeyValueStore store;
    ASSERT_TRUE(store.open(path));
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
    store.setInt("candy_count", 1300);
    store.setString("name", "kept");
    store.deleteKey("highscore");
  }  // closes while the lock is still held
  ASSERT_EQ(other.exec("COMMIT"), SQLITE_OK);
  EXPECT_EQ(other.get("candy_count"), 1234);
  KeyValueStore store;
  ASSERT_TRUE(store.open(path));
  EXPECT_EQ(other.get("candy_count"), 1300);
  EXPECT_EQ(store.getString("name"), "kept");
  EXPECT_FALSE(store.hasKey("highscore"));
  EXPECT_FALSE(fs::exists(path + ".kept"));
}

TEST_F(StoreFaults, WritesBehindAnotherProcesssLockAreKeptInOrderAndStoredWhenItIsFree) {
  KeyValueStore store;
  ASSERT_TRUE(store.open(path));
  Peer other(path);
  ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);  // holds the write lock

  for (int i = 0; i < 200; ++i) store.setInt("candy_count", store.getInt("candy_count") + 1);
  store.setInt("gone", 1);
  store.deleteKey("gone");
  store.setInt("tutorial_shown", 2);
  store.deleteKey("tutorial_shown");
  store.setInt("tutorial_shown", 6);  // the newest value of a key wins
  store.setString("name", "kept");
  // The game reads its own writes at once; newest per key, one entry per key kept.
  EXPECT_EQ(store.getInt("candy_count"), 1434);
  EXPECT_EQ(store.getInt("tutorial_shown"), 6);
  EXPECT_FALSE(store.hasKey("gone"));
  EXPECT_EQ(store.pendingWrites(), 4u);
  EXPECT_FALSE(store.flushPendingWrites());
  EXPECT_EQ(other.get("candy_count"), 1234);

  ASSERT_EQ(other.exec("COMMIT"), SQLITE_OK);
  EXPECT_TRUE(store.flushPendingWrites());
  EXPECT_EQ(store.pendingWrites(), 0u);
  EXPECT_EQ(other.get("candy_count"), 1434);
  EXPECT_EQ(other.get("tutorial_shown"), 6);
  EXPECT_EQ(other.get("gone"), -1);

  // A clear behind the lock drops what came before it and keeps what came after.
  ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
  store.setInt("candy_count", 1);
  store.deleteAll();
  store.setInt("highscore", 5);
  EXPECT_FALSE(store.hasKey("candy_count"));
  ASSERT_EQ(other.exec("COMMIT"), SQLITE_OK);
  store.close();  // closing stores what is kept
  EXPECT_EQ(other.get("candy_count"), -1);
  EXPECT_EQ(other.get("highscore"), 5);
}

TEST_F(StoreFaults, AFullDiskKeepsEveryWriteAndATruncatingCheckpointMakesRoom) {
  // Room for a few dozen pages of log. The old store kept 46 of 1,484 candies on a 1 MB disk
  // and stayed wedged at the next start.
  FaultVfs::faults().walCapacity = 64 * 4096;
  {
    KeyValueStore store;
    ASSERT_TRUE(store.open(path, FaultVfs::kName));
    for (int i = 0; i < 2000; ++i) {
      store.setInt("candy_count", store.getInt("candy_count") + 1);
      if (i % 100 == 99) store.checkpointNow();  // the background's part, made deterministic
      store.flushPendingWrites();
    }
    EXPECT_EQ(store.getInt("candy_count"), 3234);
    EXPECT_GT(FaultVfs::faults().walFullErrors, 0);
  }
  FaultVfs::faults() = {};
  KeyValueStore again;
  ASSERT_TRUE(again.open(path));
  EXPECT_EQ(again.getInt("candy_count"), 3234);
}

TEST_F(StoreFaults, AFullDiskStillClosesWithEverythingStored) {
  // No checkpoint during the session at all: closing empties the log and stores what was kept.
  FaultVfs::faults().walCapacity = 16 * 4096;
  {
    KeyValueStore store;
    ASSERT_TRUE(store.open(path, FaultVfs::kName));
    for (int i = 0; i < 500; ++i) store.setInt("candy_count", store.getInt("candy_count") + 1);
    EXPECT_EQ(store.getInt("candy_count"), 1734);
  }
  FaultVfs::faults() = {};
  KeyValueStore again;
  ASSERT_TRUE(again.open(path));
  EXPECT_EQ(again.getInt("candy_count"), 1734);
}

TEST_F(StoreFaults, ALogLeftLargeByAnEarlierSessionIsTruncatedAtOpen) {
  {
    // A session that was killed rather than closed, with no checkpoint ever running.
    Peer killed(path);
    sqlite3_db_config(killed.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    killed.exec("PRAGMA wal_autocheckpoint=0");
    killed.exec("PRAGMA synchronous=OFF");
    for (int i = 0; i < 1000; ++i)
      killed.exec(("INSERT OR REPLACE INTO kv VALUES ('candy_count', " + std::to_string(2000 + i) + ")").c_str());
  }
  ASSERT_GT(sizeOf(path + "-wal"), KeyValueStore::kLogTruncateThreshold);
  tw::LogCapture log;
  KeyValueStore store;
  ASSERT_TRUE(store.open(path));
  EXPECT_EQ(sizeOf(path + "-wal"), 0);
  EXPECT_EQ(store.getInt("candy_count"), 2999);
  EXPECT_EQ(store.getInt("highscore"), 987);
}

}  // namespace
