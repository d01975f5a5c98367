#pragma once
// The realtime database client: point the default app at a root address, then write text
// values at '/'-separated paths from the root. Writes are handed over and not awaited.
//
// A path is refused (false, one log line) when any segment is empty, ".", "..", or holds a
// control character; values travel as data, never as part of a query.

#include <memory>
#include <string>
#include <string_view>

namespace tw {

class RealtimeDatabase {
 public:
  virtual ~RealtimeDatabase() = default;

  // The app's client; a local one until a backend is installed.
  static RealtimeDatabase& shared();
  // Installs a backend (null goes back to a fresh local client).
  static void setShared(std::unique_ptr<RealtimeDatabase> database);

  virtual void setDatabaseUrl(const std::string& rootUrl) = 0;
  // false when the write was refused; true once it is handed over.
  virtual bool setValue(std::string_view path, std::string_view value) = 0;

  static bool isValidPath(std::string_view path);
};

}  // namespace tw
