#pragma once
// Whole-file saves written off the game's thread. A save taken mid-play (an achievement granted
// on a pickup) queues the text and returns; one writer thread writes each file the way
// Files::writeTextAtomic does (temporary file, flushed to disk, renamed over the old one), so the
// frame never waits for the disk's flush, which costs milliseconds on a phone.
//
// What it keeps:
// - Reads see a save at once: Files::readText and Files::exists answer from the queue first.
// - In order: files are written in the order they were first queued; a second save of a path
//   still waiting replaces its text in place (the newest text wins, nothing older follows it).
// - Durable at the points that matter: flush() writes everything queued before it returns. The
//   window loop flushes when the app loses focus or goes to the background, the game before a
//   scene loads, main() at exit, and an exit handler last of all. A crash can lose only a save
//   still in flight, as a crash during a synchronous save would have.
// - A write that fails (a full disk) keeps its text, is tried again, and is reported once on the
//   game's thread; a later save of the same path supersedes it.
// - Synchronous file calls on a queued path (writeTextAtomic, remove, moveAside) first let the
//   queue settle, so a late write never undoes them.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tw {

class FileWriter {
 public:
  // A failed write is tried again after this long.
  static constexpr int kRetryIntervalMs = 1000;

  FileWriter() = default;
  // Writes what is still queued (one last try for failed writes), then stops the thread.
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // The game's writer; Files consults it. Flushed by an exit handler; its thread is never joined.
  static FileWriter& shared();

  // Queues text for path. false, with a log line and nothing queued, when the folder is missing
  // or may not be written: a caller that reports a failed save still can.
  bool save(const std::filesystem::path& path, std::string text);
  // Writes everything queued now (failed writes get one more try) and waits for it; true when
  // nothing is left queued.
  bool flush();
  // The text queued or being written for path.
  std::optional<std::string> pendingText(const std::filesystem::path& path) const;
  size_t pendingCount() const;
  // Reports failures on the calling (game) thread; the game calls it once a frame.
  void poll();

  // Tests: while held, the thread writes nothing, so queued saves can be looked at.
  void holdForTesting(bool hold);

 private:
  struct Entry {
    std::string path;  // normalised
    std::string text;
    uint64_t version = 0;  // bumped by every save of the path
    int64_t retryAtMs = 0;  // 0 when it has not failed
    uint64_t lastAttempt = 0;  // attempts_ when last tried
    std::string error;
  };

  void start();
  void run();
  // flush(), reporting failures or not.
  bool drain(bool report);
  static std::string key(const std::filesystem::path& path);
  // With mutex_ held: the queued entry for path.
  Entry* find(const std::string& path);
  const Entry* find(const std::string& path) const;

  mutable std::mutex mutex_;
  std::condition_variable wake_;      // the thread: work, or stop
  std::condition_variable progress_;  // flush(): the thread finished a write
  std::vector<Entry> queue_;          // in order; the front may be in flight
  std::string inFlight_;              // path being written, empty when none
  uint64_t attempts_ = 0;             // every write tried, numbered
  uint64_t flushFrom_ = 0;            // attempts_ when the running flush() began
  bool urgent_ = false;               // flush(): retry failed writes now
  bool hold_ = false;
  bool stop_ = false;
  std::thread thread_;
  std::vector<std::string> failures_;  // reported by poll()
  bool failureReported_ = false;
};

}  // namespace tw
