/*
 * Converts a calendar day between text, a clock moment and a day count. Parsing checks the digits
 * and ranges by hand, while the clock and day-count conversions use the std::chrono calendar.
 */
#include "engine/platform/UtcDate.h"

#include <cstdio>

namespace tw {

namespace {

// 2000 and 2024 are leap years, 2100 is not.
bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month indexes the table, so m must be 1 to 12; parse tests that before calling.
int daysIn(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

// Signs and spaces are refused too. Callers pass at most four characters, so out cannot overflow.
bool digits(std::string_view s, int& out) {
  out = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  return !s.empty();
}

}  // namespace

std::optional<UtcDate> UtcDate::parse(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  UtcDate d;
  if (!digits(text.substr(0, 4), d.year) || !digits(text.substr(5, 2), d.month) || !digits(text.substr(8, 2), d.day))
    return std::nullopt;
  if (d.year < 2000 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > daysIn(d.year, d.month)) return std::nullopt;
  return d;
}

UtcDate UtcDate::fromTime(std::chrono::system_clock::time_point when) {
  // floor rounds towards the past, so one second before the epoch falls on 1969-12-31, not
  // 1970-01-01.
  const auto days = std::chrono::floor<std::chrono::days>(when);
  const std::chrono::year_month_day ymd{days};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

std::string UtcDate::toString() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
  return buf;
}

int64_t UtcDate::dayNumber() const {
  const std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                        std::chrono::day{static_cast<unsigned>(day)}};
  // 1970-01-02 gives 1.
  return std::chrono::sys_days{ymd}.time_since_epoch().count();
}

}  // namespace tw
