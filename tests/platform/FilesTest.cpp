/*
 * Checks the direct file operations: whole-file reads and writes, removal, and moving a database
 * aside. A write goes to a temporary file beside the target and is then renamed over it, so a
 * failure must leave the old content whole and nothing extra in the directory. The tests provoke
 * failures by replacing the rename, and count directory entries to find leftovers. The replacement
 * stays in force until it is reset with nullptr, so each test that sets one resets it before its
 * checks.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace {

namespace fs = std::filesystem;
using tw::Files;

// Counts direct children only: a file inside a subdirectory does not add to the number.
int entries(const fs::path& dir) {
  int n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
  return n;
}

TEST(Files, RoundTripsUtf8ByteForByte) {
  TempDir dir;
  const std::string path = dir.file("achievement_json");
  // The literal is split after \x9F because the following "e" is a hex digit and would be read as
  // part of the escape. The mixed line endings would show any text-mode translation.
  const std::string text = "{\"title\":\"Stra\xC3\x9F" "e \xF0\x9F\x8D\xAC\"}\n\r\n";
  ASSERT_TRUE(Files::writeTextAtomic(path, text));
  EXPECT_EQ(Files::readText(path), text);
  // The new text is shorter than the old one, so a write that did not replace the whole file would
  // leave a tail behind.
  ASSERT_TRUE(Files::writeTextAtomic(path, "short"));
  EXPECT_EQ(Files::readText(path), "short");
  ASSERT_TRUE(Files::writeTextAtomic(path, ""));
  // An empty file reads as an empty string, which is distinct from the nullopt of a missing one.
  EXPECT_EQ(Files::readText(path), "");
  EXPECT_EQ(entries(dir.path()), 1) << "no temporary files left behind";
}

TEST(Files, MissingFileAndRemove) {
  TempDir dir;
  tw::LogCapture log;
  EXPECT_EQ(Files::readText(dir.file("nope")), std::nullopt);
  EXPECT_TRUE(log.lines().empty()) << "a missing file is normal, not worth a line";
  EXPECT_FALSE(Files::exists(dir.file("nope")));
  // Removing what is not there counts as success: the file is gone either way.
  EXPECT_TRUE(Files::remove(dir.file("nope")));
  ASSERT_TRUE(Files::writeTextAtomic(dir.file("f"), "x"));
  EXPECT_TRUE(Files::exists(dir.file("f")));
  EXPECT_TRUE(Files::remove(dir.file("f")));
  EXPECT_FALSE(Files::exists(dir.file("f")));
}

TEST(Files, FailedReplaceKeepsOldContentAndNoHalfFile) {
  TempDir dir;
  const std::string path = dir.file("vehicle_select_json");
  ASSERT_TRUE(Files::writeTextAtomic(path, "old complete content"));

  // The process "dies" between writing the temporary file and renaming it.
  std::string tempSeen;
  // Notes the temporary file's name before failing, so the checks below can look for that very
  // file. It captures locals by reference and must be reset before they go out of scope.
  Files::setRenameForTesting([&](const char* from, const char*) {
    tempSeen = from;
    errno = EIO;
    return -1;
  });
  tw::LogCapture log;
  EXPECT_FALSE(Files::writeTextAtomic(path, std::string(100000, 'n')));
  Files::setRenameForTesting(nullptr);

  EXPECT_EQ(Files::readText(path), "old complete content");
  EXPECT_EQ(fs::path(tempSeen).parent_path(), dir.path()) << "temporary file beside the target";
  EXPECT_FALSE(fs::exists(tempSeen));
  EXPECT_EQ(entries(dir.path()), 1);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST(Files, UnwritableTargetsFailSoftly) {
  TempDir dir;
  tw::LogCapture log;
  EXPECT_FALSE(Files::writeTextAtomic(dir.file("missing/dir/file"), "x"));
  // A directory in the way: the rename fails and the directory stays as it was.
  fs::create_directory(dir.file("taken"));
  // A file inside shows that the failed write has not emptied or replaced the directory.
  ASSERT_TRUE(Files::writeTextAtomic(dir.file("taken/inner"), "inside"));
  EXPECT_FALSE(Files::writeTextAtomic(dir.file("taken"), "x"));
  EXPECT_EQ(Files::readText(dir.file("taken/inner")), "inside");
  EXPECT_EQ(entries(dir.path()), 1);
  // One line for each of the two failed writes.
  EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace

namespace {

TEST(Files, ADatabaseMovedAsideTakesItsLogAndDropsItsIndexUnderAFreshName) {
  TempDir dir;
  const std::string db = dir.file("store.sqlite");
  std::error_code ec;
  // Twice within the same second: the second copy gets a numbered name, the first is kept.
  std::vector<std::string> asides;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(Files::writeTextAtomic(db, "db" + std::to_string(i)));
    // SQLite keeps recent commits in the "-wal" file, so it has to travel with its database under
    // the matching name. The "-shm" index can be rebuilt from it and is dropped.
    ASSERT_TRUE(Files::writeTextAtomic(db + "-wal", "log" + std::to_string(i)));
    ASSERT_TRUE(Files::writeTextAtomic(db + "-shm", "index"));
    asides.push_back(Files::moveDatabaseAside(db, ec));
    EXPECT_FALSE(ec) << ec.message();
    EXPECT_FALSE(fs::exists(db));
    EXPECT_FALSE(fs::exists(db + "-wal"));
    EXPECT_FALSE(fs::exists(db + "-shm"));
    EXPECT_EQ(Files::readText(asides.back() + "-wal").value_or(""), "log" + std::to_string(i));
  }
  EXPECT_NE(asides[0], asides[1]);
  EXPECT_EQ(Files::readText(asides[0]).value_or(""), "db0");
  EXPECT_EQ(Files::readText(asides[1]).value_or(""), "db1");
  // Two databases and their two logs; no index file is kept.
  EXPECT_EQ(entries(dir.path()), 4);
}

TEST(Files, ADatabaseThatCannotBeMovedIsNeverDeleted) {
  // Where the rename fails, the old helper removed what it could not move; a log that cannot
  // follow its database likewise. Both stay where they are, byte for byte.
  for (const char* failing : {"store.sqlite", "store.sqlite-wal"}) {
    SCOPED_TRACE(failing);
    TempDir dir;
    const std::string db = dir.file("store.sqlite");
    ASSERT_TRUE(Files::writeTextAtomic(db, "progress"));
    ASSERT_TRUE(Files::writeTextAtomic(db + "-wal", "last commits"));
    Files::setRenameForTesting([&](const char* from, const char* to) {
      // Compares the source name only. When the log fails after the database has moved, renaming
      // the database back from its new name is still let through.
      if (fs::path(from).filename() == failing) {
        errno = EACCES;
        return -1;
      }
      return std::rename(from, to);
    });
    std::error_code ec;
    Files::moveDatabaseAside(db, ec);
    Files::setRenameForTesting(nullptr);
    EXPECT_TRUE(ec);
    EXPECT_EQ(Files::readText(db).value_or("gone"), "progress");
    EXPECT_EQ(Files::readText(db + "-wal").value_or("gone"), "last commits");
    // Just the two originals: no copy may remain under the new name.
    EXPECT_EQ(entries(dir.path()), 2);
  }
}

TEST(Files, ReadRefusesFilesBeyondTheLimit) {
  TempDir dir;
  ASSERT_TRUE(Files::writeTextAtomic(dir.file("f"), std::string(1000, 'x')));
  tw::LogCapture log;
  // The limit is inclusive: 1000 bytes pass a limit of 1000, and 999 refuses them with a log line
  // rather than returning a shortened text.
  EXPECT_EQ(Files::readText(dir.file("f"), 1000)->size(), 1000u);
  EXPECT_FALSE(Files::readText(dir.file("f"), 999));
  EXPECT_TRUE(log.containsSubstring("larger than 999 bytes"));
}

}  // namespace
