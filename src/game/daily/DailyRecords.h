#pragma once
// What the game keeps of the daily runs: for each of the most recent days played, the day's best
// score and the ghost of that best attempt (opaque bytes, base64 in the store). The normal high
// score and every other stored value are left alone.
//
// Keys: "daily_best_<YYYY-MM-DD>" (int), "daily_ghost_<YYYY-MM-DD>" (base64 text) and
// "daily_days" (the kept dates, oldest first, comma separated). Only kKeptDays days are kept;
// an older day's keys go when a newer day is recorded.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/KeyValueStore.h"
#include "src/game/daily/DailyDate.h"

namespace tarnwick {

class DailyRecords {
 public:
  // Room for the largest ghost the recorder can write (ten minutes, every part of every sample
  // changing: about 105 KB); a long best run must not lose its ghost. Seven days of them stay
  // about a megabyte of stored text.
  static constexpr size_t kMaxGhostBytes = 128 * 1024;
  static constexpr size_t kKeptDays = 7;
  static constexpr const char* kDaysKey = "daily_days";

  explicit DailyRecords(tw::KeyValueStore& store = tw::KeyValueStore::shared()) : store_(store) {}

  // 0 when the day has no attempt kept.
  int bestScore(const DailyDate& date) const;
  // The ghost of the day's best attempt; null when there is none (or it cannot be read).
  std::optional<std::string> ghost(const DailyDate& date) const;

  // A finished attempt: kept, with its ghost, only when score beats the day's best (strictly).
  // A ghost larger than kMaxGhostBytes is not stored (the score still counts, the day then has
  // no ghost). True when the attempt became the day's best.
  bool offerAttempt(const DailyDate& date, int score, std::string_view ghostBytes);

  // The days with a kept record, oldest first.
  std::vector<DailyDate> keptDays() const;

  static std::string bestKey(const DailyDate& date) { return "daily_best_" + date.toString(); }
  static std::string ghostKey(const DailyDate& date) { return "daily_ghost_" + date.toString(); }

 private:
  tw::KeyValueStore& store_;
};

}  // namespace tarnwick
