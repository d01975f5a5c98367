// The daily records read back whatever the store holds under their keys: a hand-edited day list,
// a damaged or foreign ghost. Base64 must also give back every byte string it encodes.

#include <cstdlib>

#include "engine/platform/Base64.h"
#include "engine/platform/KeyValueStore.h"
#include "fuzz/FuzzTarget.h"
#include "src/game/daily/DailyRecords.h"

TW_FUZZ_TARGET(daily_records) {
  const std::string_view input = tw::fuzz::text(data, size);
  if (tw::base64Decode(tw::base64Encode(input)) != std::string(input)) std::abort();

  tw::KeyValueStore store;  // never opened: in memory
  tarnwick::DailyRecords records(store);
  const tarnwick::DailyDate day{2026, 12, 24};
  store.setString(tarnwick::DailyRecords::kDaysKey, input);
  store.setString(tarnwick::DailyRecords::ghostKey(day), input);
  const std::vector<tarnwick::DailyDate> kept = records.keptDays();
  if (kept.size() > 64 * 1024) std::abort();
  const std::optional<std::string> ghost = records.ghost(day);
  if (ghost && ghost->size() > tarnwick::DailyRecords::kMaxGhostBytes) std::abort();
  records.offerAttempt(day, 10, ghost.value_or(std::string(input)));
  if (records.keptDays().size() > tarnwick::DailyRecords::kKeptDays) std::abort();
  return 0;
}
