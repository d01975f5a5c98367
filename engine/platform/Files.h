#pragma once
// Whole-file reads and writes. Text is UTF-8 and passed through byte for byte.
//
// writeTextAtomic writes a temporary file beside the target, flushes it to disk and renames it
// over the target, so a crash at any instant leaves either the old file or the new one, never
// half of either. Saves queued in FileWriter are seen by readText and exists at once, and the
// synchronous calls on such a path wait for its queued save first.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace tw {

class Files {
 public:
  // nullopt (and one log line) when the file is missing, unreadable or larger than maxBytes.
  static std::optional<std::string> readText(const std::filesystem::path& path, size_t maxBytes = SIZE_MAX);
  // false (and one log line) on failure; the previous content, if any, stays as it was.
  static bool writeTextAtomic(const std::filesystem::path& path, std::string_view text);
  // The same without a log line: the failure is described in error ("cannot write <path>: ...").
  // For threads other than the game's (FileWriter), whose log lines would reach the game's sinks.
  static bool writeTextAtomicQuietly(const std::filesystem::path& path, std::string_view text, std::string& error);
  static bool exists(const std::filesystem::path& path);
  // true when the file is gone afterwards (including when it never existed).
  static bool remove(const std::filesystem::path& path);

  // Moves a corrupt database aside as "<path>.corrupt-<UTC time>" (numbered when that name is
  // taken), its write-ahead log with it, and drops its index (derived data), so a fresh
  // database at path replays nothing of the old one. Nothing that could not be moved is ever
  // deleted: when the log cannot follow, the database is moved back and ec reports the failure,
  // leaving both as they were. Returns the new name.
  static std::string moveDatabaseAside(const std::string& path, std::error_code& ec);
  // Moves a file the game cannot read aside as "<path>.corrupt-<UTC time>" (numbered when that
  // name is taken), so a save that follows does not overwrite what the player had. Unlike the
  // database helper it never removes: a file that cannot be moved stays. Returns the new name.
  static std::string moveAside(const std::string& path, std::error_code& ec);

  // Tests replace the final rename to play a crash between writing and renaming.
  using RenameFn = std::function<int(const char* from, const char* to)>;
  static void setRenameForTesting(RenameFn fn);
};

}  // namespace tw
