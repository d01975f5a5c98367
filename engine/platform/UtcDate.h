#pragma once
// A calendar day in UTC, written "YYYY-MM-DD" (logs, stored keys, the command line).

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

struct UtcDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..days in that month

  // Only the exact form "YYYY-MM-DD" of a real day (leap years counted) from year 2000 to 9999.
  static std::optional<UtcDate> parse(std::string_view text);
  // The UTC day a moment falls in.
  static UtcDate fromTime(std::chrono::system_clock::time_point when);
  static UtcDate todayUtc() { return fromTime(std::chrono::system_clock::now()); }

  std::string toString() const;
  // Days since 1970-01-01.
  int64_t dayNumber() const;

  friend bool operator==(const UtcDate&, const UtcDate&) = default;
  friend auto operator<=>(const UtcDate& a, const UtcDate& b) { return a.dayNumber() <=> b.dayNumber(); }
};

}  // namespace tw
