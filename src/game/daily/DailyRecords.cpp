/*
 * Reads and writes the daily records in the key-value store. Reads distrust the stored text: a
 * negative best, an unreadable date or an oversized ghost counts as absent. An offer settles which
 * days stay before it writes, then changes the scores, ghosts and day list in one grouped write.
 */
#include "src/game/daily/DailyRecords.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Base64.h"

namespace tarnwick {

int DailyRecords::bestScore(const DailyDate& date) const { return std::max(0, store_.getInt(bestKey(date), 0)); }

std::optional<std::string> DailyRecords::ghost(const DailyDate& date) const {
  const std::string key = ghostKey(date);
  if (!store_.hasKey(key)) return std::nullopt;
  // For 131072 bytes the limit is 43691 groups of 4, or 174764 characters. Text that long can
  // still decode to 131073 bytes, so the decoded size is checked again below.
  const std::string text = store_.getString(key);
  // Longer than base64 of kMaxGhostBytes: not written by us, and not worth decoding.
  if (text.size() > (kMaxGhostBytes + 2) / 3 * 4) {
    tw::Log::warning("Daily ghost of ", date.toString(), " is too large (", text.size(), " characters); ignored");
    return std::nullopt;
  }
  std::optional<std::string> bytes = tw::base64Decode(text);
  if (!bytes || bytes->size() > kMaxGhostBytes) {
    tw::Log::warning("Daily ghost of ", date.toString(), " cannot be read; ignored");
    return std::nullopt;
  }
  return bytes;
}

std::vector<DailyDate> DailyRecords::keptDays() const {
  std::vector<DailyDate> days;
  const std::string list = store_.getString(kDaysKey);
  size_t from = 0;
  // The <= lets the piece after the last comma through; from then becomes size + 1 and ends the
  // loop.
  while (from <= list.size()) {
    size_t comma = list.find(',', from);
    if (comma == std::string::npos) comma = list.size();
    if (auto d = DailyDate::parse(std::string_view(list).substr(from, comma - from)))
      if (std::find(days.begin(), days.end(), *d) == days.end()) days.push_back(*d);
    from = comma + 1;
  }
  std::sort(days.begin(), days.end());
  return days;
}

bool DailyRecords::offerAttempt(const DailyDate& date, int score, std::string_view ghostBytes) {
  const int best = bestScore(date);
  // A day without a record has best 0, so a score of 0 is never kept.
  if (score <= best) return false;

  std::vector<DailyDate> days = keptDays();
  if (std::find(days.begin(), days.end(), date) == days.end()) {
    days.push_back(date);
    std::sort(days.begin(), days.end());
  }
  std::vector<DailyDate> dropped;
  // The list is sorted, so the front is the oldest: with seven days kept, an eighth pushes out the
  // earliest, which may be the offered day itself. That case returns below before anything is
  // written.
  while (days.size() > kKeptDays) {
    dropped.push_back(days.front());
    days.erase(days.begin());
  }
  if (std::find(dropped.begin(), dropped.end(), date) != dropped.end()) {
    tw::Log::info("Daily run ", date.toString(), " is older than the days kept; score ", score, " not kept");
    return false;
  }

  const bool ghostFits = ghostBytes.size() <= kMaxGhostBytes;
  if (!ghostFits)
    tw::Log::warning("Daily ghost of ", ghostBytes.size(), " bytes is over ", kMaxGhostBytes, "; kept without it");
  std::string list;
  for (const DailyDate& d : days) {
    if (!list.empty()) list += ',';
    list += d.toString();
  }

  const bool written = store_.writeTogether([&] {
    store_.setInt(bestKey(date), score);
    // The ghost always belongs to the best it sits beside: an old one goes with its score.
    if (ghostFits && !ghostBytes.empty())
      store_.setString(ghostKey(date), tw::base64Encode(ghostBytes));
    else
      store_.deleteKey(ghostKey(date));
    for (const DailyDate& d : dropped) {
      store_.deleteKey(bestKey(d));
      store_.deleteKey(ghostKey(d));
    }
    store_.setString(kDaysKey, list);
  });
  // A failed write answers false, so the caller does not take the score as the day's best.
  if (!written) {
    tw::Log::warning("Daily best ", score, " of ", date.toString(), " could not be stored now");
    return false;
  }
  tw::Log::info("Daily best ", date.toString(), ": ", score);
  return true;
}

}  // namespace tarnwick
