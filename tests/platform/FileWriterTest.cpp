/*
 * Exercises saving through a queue: save() accepts a text at once, a writer thread stores it
 * later, and flush() waits for the outcome. Files and the queue must agree in between, so the
 * tests compare what Files reports with what a plain read finds on disk. Holding the writer keeps
 * a text queued long enough to look at it, and a replaced rename records or fails the last step of
 * a write. Most tests use the shared writer and flush it before they end, so that nothing queued
 * reaches the next one.
 */
#include "engine/platform/FileWriter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace {

namespace fs = std::filesystem;
using tw::FileWriter;
using tw::Files;

// Reads with plain stdio rather than Files, because Files also answers with queued text and would
// hide whether anything was stored.
std::string onDisk(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return "<missing>";
  std::string out;
  char buf[256];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
  std::fclose(f);
  return out;
}

int entries(const fs::path& dir) {
  int n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
  return n;
}

// Records the files the writer thread renames into place, and fails them while asked to.
struct RenameSpy {
  // The hook keeps a pointer to this object, so the destructor must take it out before the members
  // go.
  RenameSpy() {
    Files::setRenameForTesting([this](const char* from, const char* to) {
      // The hook runs on the writer's thread while the test calls fail() from its own, so both
      // take the lock.
      std::lock_guard lock(mutex);
      // Acts like a full disk: rename reports failure as -1 with the reason in errno. Such
      // attempts are not added to the order.
      if (failing) {
        errno = ENOSPC;
        return -1;
      }
      order.push_back(fs::path(to).filename().string());
      return std::rename(from, to);
    });
  }
  ~RenameSpy() { Files::setRenameForTesting(nullptr); }
  void fail(bool f) {
    std::lock_guard lock(mutex);
    failing = f;
  }
  std::mutex mutex;
  bool failing = false;
  std::vector<std::string> order;
};

TEST(FileWriter, QueuedSavesReadBackAtOnceAndLandInOrderNewestTextWinning) {
  TempDir dir;
  const std::string a = dir.file("achievement_json"), b = dir.file("other.json");
  RenameSpy spy;
  FileWriter& writer = FileWriter::shared();
  // Without the hold, the thread could store "first" before "second" is queued, and the checks
  // below would depend on timing.
  writer.holdForTesting(true);
  ASSERT_TRUE(writer.save(a, "first"));
  ASSERT_TRUE(writer.save(b, "b"));
  ASSERT_TRUE(writer.save(a, "second"));

  // Nothing is on disk yet, but every reader through Files sees the newest text.
  EXPECT_EQ(onDisk(a), "<missing>");
  EXPECT_EQ(Files::readText(a), "second");
  EXPECT_TRUE(Files::exists(a));
  EXPECT_EQ(Files::readText(dir.path() / "." / "other.json"), "b") << "the same file by another spelling";
  EXPECT_EQ(Files::readText(a, 3), std::nullopt) << "the size limit holds for queued text too";
  // Three saves but two paths: the second text for the same path replaces the first instead of
  // adding an entry.
  EXPECT_EQ(writer.pendingCount(), 2u);

  EXPECT_TRUE(writer.flush());
  EXPECT_EQ(writer.pendingCount(), 0u);
  EXPECT_EQ(onDisk(a), "second");
  EXPECT_EQ(onDisk(b), "b");
  // One write per file, in the order first queued: the newer text took the older one's place.
  EXPECT_EQ(spy.order, (std::vector<std::string>{"achievement_json", "other.json"}));
}

TEST(FileWriter, WhatIsQueuedIsWrittenWhenTheWriterCloses) {
  TempDir dir;
  const std::string path = dir.file("progress.json");
  {
    // A writer of its own, so that the end of the block destroys it. The destructor has to store
    // the text even though the writer is held.
    FileWriter writer;
    writer.holdForTesting(true);
    ASSERT_TRUE(writer.save(path, "kept"));
    EXPECT_EQ(onDisk(path), "<missing>");
  }  // a normal exit
  EXPECT_EQ(onDisk(path), "kept");
}

TEST(FileWriter, AFailedWriteIsKeptReportedOnceAndStoredWhenTheDiskAllows) {
  TempDir dir;
  const std::string path = dir.file("achievement_json");
  ASSERT_TRUE(Files::writeTextAtomic(path, "old"));
  RenameSpy spy;
  spy.fail(true);
  tw::LogCapture log;
  FileWriter& writer = FileWriter::shared();
  // True means only that the text was accepted; the failed write shows up in flush(), which
  // returns false while the text stays queued.
  ASSERT_TRUE(writer.save(path, "new"));
  EXPECT_FALSE(writer.flush());
  EXPECT_FALSE(writer.flush());
  // The old file is whole, the new text is still what the game reads, and one line says so.
  EXPECT_EQ(onDisk(path), "old");
  EXPECT_EQ(Files::readText(path), "new");
  EXPECT_EQ(writer.pendingCount(), 1u);
  EXPECT_EQ(log.count("Files: cannot replace " + path + ": " + std::strerror(ENOSPC) +
                      "; kept, and tried again every 1 s"),
            1);
  EXPECT_EQ(log.lines().size(), 1u);

  // No new save is made: the text kept from the failed attempts is what gets stored.
  spy.fail(false);
  EXPECT_TRUE(writer.flush());
  EXPECT_EQ(onDisk(path), "new");
  EXPECT_EQ(writer.pendingCount(), 0u);
  EXPECT_EQ(entries(dir.path()), 1) << "no temporary files left behind";
}

TEST(FileWriter, SynchronousChangesToAQueuedPathAreNeverUndoneByIt) {
  TempDir dir;
  const std::string path = dir.file("status.json");
  FileWriter& writer = FileWriter::shared();

  // The hold makes sure that the text is still queued when the direct write comes. The later flush
  // must not put the older text over it.
  writer.holdForTesting(true);
  ASSERT_TRUE(writer.save(path, "queued"));
  ASSERT_TRUE(Files::writeTextAtomic(path, "written now"));
  writer.flush();
  EXPECT_EQ(onDisk(path), "written now");

  writer.holdForTesting(true);
  ASSERT_TRUE(writer.save(path, "queued again"));
  EXPECT_TRUE(Files::remove(path));
  writer.flush();
  EXPECT_FALSE(Files::exists(path));

  writer.holdForTesting(true);
  ASSERT_TRUE(writer.save(path, "queued once more"));
  std::error_code ec;
  // The file was removed above, so the text exists only in the queue; the moved copy must contain
  // it all the same.
  const std::string aside = Files::moveAside(path, ec);
  ASSERT_FALSE(ec);
  writer.flush();
  EXPECT_EQ(onDisk(aside), "queued once more") << "what was moved aside is what the game had saved";
  EXPECT_FALSE(Files::exists(path));
}

TEST(FileWriter, ASaveThatCannotBeginIsRefusedAtOnce) {
  TempDir dir;
  tw::LogCapture log;
  FileWriter& writer = FileWriter::shared();
  // The parent directory does not exist, so the caller learns of it from save() itself and nothing
  // is left to retry.
  EXPECT_FALSE(writer.save(dir.file("missing/achievement_json"), "x"));
  EXPECT_EQ(writer.pendingCount(), 0u);
  EXPECT_TRUE(log.containsSubstring("Files: cannot write " + dir.file("missing/achievement_json")));
}

}  // namespace
