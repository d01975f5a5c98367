/*
 * Holds the one database client of the process and checks paths for it. The local client is
 * created on first use, and again after setShared received null. Replacing the client destroys the
 * old one, so a reference from shared must not be kept across setShared.
 */
#include "engine/services/RealtimeDatabase.h"

#include "engine/services/LocalRealtimeDatabase.h"

namespace tw {

namespace {
std::unique_ptr<RealtimeDatabase>& slot() {
  static std::unique_ptr<RealtimeDatabase> db;
  return db;
}
}  // namespace

RealtimeDatabase& RealtimeDatabase::shared() {
  if (!slot()) slot() = std::make_unique<LocalRealtimeDatabase>();
  return *slot();
}

void RealtimeDatabase::setShared(std::unique_ptr<RealtimeDatabase> database) { slot() = std::move(database); }

bool RealtimeDatabase::isValidPath(std::string_view path) {
  if (path.empty()) return false;
  size_t start = 0;
  while (true) {
    const size_t slash = path.find('/', start);
    // Without a further slash the segment runs to the end. "a//b" and "a/" both yield an empty
    // segment and are refused.
    const std::string_view segment = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    for (char c : segment) {
      const auto u = static_cast<unsigned char>(c);
      if (u < 0x20 || u == 0x7f) return false;
    }
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

}  // namespace tw
