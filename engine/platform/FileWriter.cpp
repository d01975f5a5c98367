#include "engine/platform/FileWriter.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace tw {

namespace fs = std::filesystem;

namespace {

int64_t nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

FileWriter::~FileWriter() {
  flush();
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

FileWriter& FileWriter::shared() {
  // Never destroyed: Files may still be asked about a path by another static's destructor at
  // exit. What is queued is written by an exit handler instead (main() flushes before it too).
  static FileWriter* writer = [] {
    auto* w = new FileWriter;
    // Quietly: the log may already be gone this late.
    std::atexit([] { FileWriter::shared().drain(false); });
    return w;
  }();
  return *writer;
}

std::string FileWriter::key(const fs::path& path) { return path.lexically_normal().string(); }

FileWriter::Entry* FileWriter::find(const std::string& path) {
  auto it = std::find_if(queue_.begin(), queue_.end(), [&](const Entry& e) { return e.path == path; });
  return it == queue_.end() ? nullptr : &*it;
}

const FileWriter::Entry* FileWriter::find(const std::string& path) const {
  auto it = std::find_if(queue_.begin(), queue_.end(), [&](const Entry& e) { return e.path == path; });
  return it == queue_.end() ? nullptr : &*it;
}

bool FileWriter::save(const fs::path& path, std::string text) {
  // What would certainly fail is said now, to the caller, rather than later from the thread.
  const fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  std::error_code ec;
  if (!fs::is_directory(dir, ec) || ::access(dir.c_str(), W_OK | X_OK) != 0) {
    Log::warning("Files: cannot write ", path.string(), ": ",
                 fs::exists(dir, ec) ? std::strerror(EACCES) : std::strerror(ENOENT));
    return false;
  }
  const std::string k = key(path);
  {
    std::lock_guard lock(mutex_);
    if (Entry* queued = find(k)) {
      queued->text = std::move(text);
      ++queued->version;
      queued->retryAtMs = 0;  // new text: worth trying at once
    } else {
      Entry e;
      e.path = k;
      e.text = std::move(text);
      e.version = 1;
      queue_.push_back(std::move(e));
    }
    start();
  }
  wake_.notify_one();
  return true;
}

void FileWriter::start() {
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
}

void FileWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // The first entry in order that may be written now.
    const int64_t now = nowMs();
    int64_t nextRetry = INT64_MAX;
    Entry* ready = nullptr;
    if (!hold_) {
      for (Entry& e : queue_) {
        if (e.retryAtMs == 0 || now >= e.retryAtMs || (urgent_ && e.lastAttempt <= flushFrom_)) {
          ready = &e;
          break;
        }
        nextRetry = std::min(nextRetry, e.retryAtMs);
      }
    }
    if (!ready) {
      if (stop_) return;
      if (nextRetry == INT64_MAX) {
        wake_.wait(lock);
      } else {
        wake_.wait_for(lock, std::chrono::milliseconds(nextRetry - now));
      }
      continue;
    }
    const std::string path = ready->path;
    const std::string text = ready->text;
    const uint64_t version = ready->version;
    ready->lastAttempt = ++attempts_;
    inFlight_ = path;
    lock.unlock();
    std::string error;
    const bool ok = Files::writeTextAtomicQuietly(path, text, error);
    lock.lock();
    inFlight_.clear();
    if (Entry* e = find(path); e && e->version == version) {
      if (ok) {
        std::erase_if(queue_, [&](const Entry& q) { return q.path == path; });
        failureReported_ = false;
      } else {
        e->retryAtMs = nowMs() + kRetryIntervalMs;
        e->error = error;
        failures_.push_back(error);
      }
    }
    progress_.notify_all();
  }
}

bool FileWriter::flush() { return drain(true); }

bool FileWriter::drain(bool report) {
  std::unique_lock lock(mutex_);
  if (queue_.empty()) return true;
  hold_ = false;
  // One more try for every entry, failed ones included: each is written, or has failed again
  // since this point, before we return.
  flushFrom_ = attempts_;
  urgent_ = true;
  wake_.notify_all();
  progress_.wait(lock, [&] {
    return inFlight_.empty() && std::all_of(queue_.begin(), queue_.end(), [&](const Entry& e) {
             return e.retryAtMs != 0 && e.lastAttempt > flushFrom_;
           });
  });
  urgent_ = false;
  const bool empty = queue_.empty();
  lock.unlock();
  if (report) poll();
  return empty;
}

std::optional<std::string> FileWriter::pendingText(const fs::path& path) const {
  std::lock_guard lock(mutex_);
  if (queue_.empty()) return std::nullopt;
  if (const Entry* e = find(key(path))) return e->text;
  return std::nullopt;
}

size_t FileWriter::pendingCount() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void FileWriter::poll() {
  std::vector<std::string> failures;
  bool reported = false;
  {
    std::lock_guard lock(mutex_);
    if (failures_.empty()) return;
    failures.swap(failures_);
    reported = failureReported_;
    failureReported_ = true;
  }
  // One line per run of failures; a later success lets the next one be reported.
  if (!reported)
    Log::warning("Files: ", failures.front(), "; kept, and tried again every ", kRetryIntervalMs / 1000, " s");
}

void FileWriter::holdForTesting(bool hold) {
  {
    std::lock_guard lock(mutex_);
    hold_ = hold;
  }
  wake_.notify_all();
}

}  // namespace tw
