/*
 * Reads, replaces, removes and moves aside whole files, keeping the disk in step with saves still
 * queued in FileWriter. Reads and existence checks ask the queue first and go to disk only when
 * nothing is pending, while writeTextAtomic, remove and moveAside settle the path before touching
 * it. FileWriter's thread comes back in through writeTextAtomicQuietly, which must not settle: the
 * thread would wait for itself.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/FileWriter.h"

namespace tw {

namespace fs = std::filesystem;

namespace {

// Empty means the real rename. No lock guards it, so it must be set while no other thread is
// writing.
Files::RenameFn& renameFn() {
  static Files::RenameFn fn;
  return fn;
}

int doRename(const char* from, const char* to) {
  if (renameFn()) return renameFn()(from, to);
  return std::rename(from, to);
}

// write() may take fewer bytes than offered: if 4096 of 10000 go out, the loop resumes at offset
// 4096 with 5904 left. Empty data succeeds without a call.
bool writeAll(int fd, std::string_view data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// The rename itself lives in the directory; syncing it makes the new name survive power loss.
void syncDirectory(const fs::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &utc);
  return buf;
}

// A synchronous change to a path with a save still queued waits for that save first, so the
// queued text can never land after it.
void settle(const fs::path& path) {
  FileWriter& writer = FileWriter::shared();
  if (writer.pendingText(path)) writer.flush();
}

}  // namespace

// Does not settle the path. The name comes back even on failure, so callers must check ec before
// using it.
std::string Files::moveDatabaseAside(const std::string& path, std::error_code& ec) {
  const std::string stem = path + ".corrupt-" + utcStamp();
  std::string aside = stem;
  // The stamp counts whole seconds, so a second move within one finds the stem taken and gets
  // "-1", then "-2".
  for (int n = 1; fs::exists(aside, ec); ++n) aside = stem + "-" + std::to_string(n);
  ec.clear();
  if (doRename(path.c_str(), aside.c_str()) != 0) {
    ec = std::error_code(errno, std::system_category());
    return aside;
  }
  std::error_code ignored;
  if (fs::exists(path + "-wal", ignored) && doRename((path + "-wal").c_str(), (aside + "-wal").c_str()) != 0) {
    // A fresh database must not replay this log, and the log may hold the last commits: put
    // the database back and leave the pair alone.
    ec = std::error_code(errno, std::system_category());
    // ec was filled first because this rename can overwrite errno.
    doRename(aside.c_str(), path.c_str());
    return aside;
  }
  fs::remove(path + "-shm", ignored);
  return aside;
}

std::string Files::moveAside(const std::string& path, std::error_code& ec) {
  // Without this, a queued save could recreate the file at path after the move.
  settle(path);
  const std::string stem = path + ".corrupt-" + utcStamp();
  std::string aside = stem;
  for (int n = 1; fs::exists(aside, ec); ++n) aside = stem + "-" + std::to_string(n);
  fs::rename(path, aside, ec);
  if (!ec) syncDirectory(fs::path(path).parent_path());
  return aside;
}

std::optional<std::string> Files::readText(const fs::path& path, size_t maxBytes) {
  if (std::optional<std::string> queued = FileWriter::shared().pendingText(path)) {
    if (queued->size() <= maxBytes) return queued;
    Log::warning("Files: ", path.string(), " is larger than ", maxBytes, " bytes; not read");
    return std::nullopt;
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    // A missing file gives nullopt without a log line; other open failures are logged.
    if (errno != ENOENT) Log::warning("Files: cannot read ", path.string(), ": ", std::strerror(errno));
    return std::nullopt;
  }
  std::string out;
  char buf[16384];
  size_t n;
  // Counted while reading too: a device or a file still growing has no honest size up front.
  struct stat st {};
  // Rejects an oversized regular file before reading any of it.
  bool tooLarge = ::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > maxBytes;
  while (!tooLarge && (n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    out.append(buf, n);
    // With maxBytes 20000, one full buffer (16384) passes and a second (32768) stops the loop, so
    // the overshoot stays below one buffer.
    tooLarge = out.size() > maxBytes;
  }
  if (tooLarge) {
    std::fclose(f);
    Log::warning("Files: ", path.string(), " is larger than ", maxBytes, " bytes; not read");
    return std::nullopt;
  }
  // fread returns 0 at the end and on error alike; only ferror tells them apart, and it must be
  // asked before fclose.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    Log::warning("Files: error reading ", path.string());
    return std::nullopt;
  }
  return out;
}

bool Files::writeTextAtomicQuietly(const fs::path& path, std::string_view text, std::string& error) {
  static std::atomic<unsigned> counter{0};
  const fs::path dir = path.parent_path();
  // Same directory as the target: rename is only atomic within one file system.
  fs::path temp = path;
  // The process id separates processes and the atomic counter separates threads; O_EXCL below
  // refuses a name that still exists.
  temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = concat("cannot write ", path.string(), ": ", std::strerror(errno));
    return false;
  }
  // The data must be on disk before the rename, or a power loss could leave the new name on
  // incomplete contents.
  bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
  const int writeErrno = errno;
  // close comes first in the expression so the descriptor is released even when the write failed.
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    error = concat("cannot write ", path.string(), ": ", std::strerror(writeErrno));
    ::unlink(temp.c_str());
    return false;
  }
  if (doRename(temp.c_str(), path.c_str()) != 0) {
    error = concat("cannot replace ", path.string(), ": ", std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
  }
  syncDirectory(dir);
  return true;
}

bool Files::writeTextAtomic(const fs::path& path, std::string_view text) {
  settle(path);
  std::string error;
  if (writeTextAtomicQuietly(path, text, error)) return true;
  Log::warning("Files: ", error);
  return false;
}

bool Files::exists(const fs::path& path) {
  if (FileWriter::shared().pendingText(path)) return true;
  std::error_code ec;
  return fs::exists(path, ec);
}

bool Files::remove(const fs::path& path) {
  settle(path);
  std::error_code ec;
  fs::remove(path, ec);
  // Removing a missing file sets no error, so it counts as success.
  return !ec && !fs::exists(path, ec);
}

void Files::setRenameForTesting(RenameFn fn) { renameFn() = std::move(fn); }

}  // namespace tw
