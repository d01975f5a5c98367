#pragma once
// The day that names a daily run: its UTC date. Every player gets the same track that day.

#include <cstdint>

#include "engine/platform/UtcDate.h"

namespace tarnwick {

using DailyDate = tw::UtcDate;

// The seed of the day's track stream. A fixed salt keeps it apart from anything else seeded with
// small numbers.
inline uint64_t dailyTrackSeed(const DailyDate& date) {
  return 0x7461726E7769636Bull ^ static_cast<uint64_t>(date.dayNumber());
}

}  // namespace tarnwick
