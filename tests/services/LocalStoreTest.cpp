/*
 * Exercises what opening a LocalStore does to the file on disk and to the caller in three
 * situations: a damaged file, a healthy file in a directory that accepts no new files, and a path
 * that cannot be opened. Each test then runs statements through the store, or reads the directory,
 * to see whether data was kept, moved aside or held in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/LocalStore.h"
#include "platform/TempDir.h"
#include "support/FaultVfs.h"

using namespace tw;

namespace {

// IF NOT EXISTS lets the same schema be passed each time a path is opened again.
constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS t (v TEXT NOT NULL)";

TEST(LocalStore, CorruptFileIsMovedAsideAndAFreshStoreTakesItsPlace) {
  TempDir dir;
  const std::string path = dir.file("store.sqlite");
  // A run of x has no SQLite header, so the file cannot pass for a database.
  std::ofstream(path) << std::string(4096, 'x');
  LogCapture log;
  LocalStore store;
  // Recovery counts as success: the caller gets true and a store on disk.
  EXPECT_TRUE(store.open(path, kSchema, "Test"));
  EXPECT_TRUE(log.containsSubstring("corrupt"));
  auto insert = store.prepare("INSERT INTO t (v) VALUES (?1)");
  EXPECT_TRUE(insert.bind(1, "kept").run());
  int aside = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    aside += e.path().filename().string().find(".corrupt-") != std::string::npos;
  EXPECT_EQ(aside, 1);
}

TEST(LocalStore, AFileThatMayNotBeWrittenIsNeverMovedAside) {
  // A healthy store in a directory where nothing may be created was taken for corrupt.
  TempDir dir;
  const std::string path = dir.file("store.sqlite");
  {
    LocalStore store;
    ASSERT_TRUE(store.open(path, kSchema, "Test"));
    EXPECT_TRUE(store.prepare("INSERT INTO t (v) VALUES (?1)").bind(1, "purchase").run());
  }
  {
    // Declared before the store, so the store is destroyed while the faulty VFS is still in place.
    FaultVfs::AsDefault faulty;
    FaultVfs::faults() = {.noNewFiles = true};
    LogCapture log;
    LocalStore store;
    EXPECT_FALSE(store.open(path, kSchema, "Test"));
    EXPECT_FALSE(log.containsSubstring("moved aside"));
    // The faults are shared static state; without this reset they would outlast the block.
    FaultVfs::faults() = {};
  }
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  // Comparing the whole listing rules out a renamed copy and any leftover side file alike.
  EXPECT_EQ(names, std::vector<std::string>{"store.sqlite"});
  LocalStore store;
  ASSERT_TRUE(store.open(path, kSchema, "Test"));
  auto count = store.prepare("SELECT COUNT(*) FROM t");
  ASSERT_TRUE(count.step());
  EXPECT_EQ(count.integer(0), 1);
}

TEST(LocalStore, UnopenableDirectoryFallsBackToMemory) {
  LogCapture log;
  LocalStore store;
  // False here does not mean unusable: the schema is in place in memory and statements run as
  // usual.
  EXPECT_FALSE(store.open("/proc/definitely/not/here.sqlite", kSchema, "Test"));
  EXPECT_TRUE(store.inMemory());
  auto insert = store.prepare("INSERT INTO t (v) VALUES (?1)");
  EXPECT_TRUE(insert.bind(1, "still works").run());
  auto count = store.prepare("SELECT COUNT(*) FROM t");
  ASSERT_TRUE(count.step());
  EXPECT_EQ(count.integer(0), 1);
}

}  // namespace
