#include "engine/platform/FramePacer.h"

#include <cmath>
#include <numeric>

namespace tw {

void FramePacer::configure(double rate, bool vsyncClaimed) {
  period_ = std::isfinite(rate) && rate > 0.0 ? 1.0 / rate : 0.0;
  vsyncClaimed_ = vsyncClaimed;
  trustingVsync_ = vsyncClaimed;
  reset();
}

void FramePacer::reset() {
  deadline_ = -1.0;
  lastPresent_ = -1.0;
  intervals_.clear();
}

double FramePacer::afterPresent(double now) {
  if (period_ <= 0.0) return 0.0;
  if (lastPresent_ >= 0.0) {
    intervals_.push_back(now - lastPresent_);
    if (int(intervals_.size()) > kWindow) intervals_.pop_front();
  }
  lastPresent_ = now;
  if (vsyncClaimed_ && int(intervals_.size()) == kWindow) {
    // Honoured vsync shows as presents no faster than the display; 10 % slack for timer jitter.
    // Once found ignored it stays distrusted: paced presents would look honoured and flip it back.
    double mean = std::accumulate(intervals_.begin(), intervals_.end(), 0.0) / kWindow;
    if (mean < period_ * 0.9) trustingVsync_ = vsyncClaimed_ = false;
  }
  if (trustingVsync_) {
    deadline_ = now;
    return 0.0;
  }
  // The next present is due one period after the last one's deadline; a frame that ran late
  // starts the schedule afresh instead of rushing the following ones to catch up.
  deadline_ = deadline_ < 0.0 ? now + period_ : deadline_ + period_;
  if (deadline_ < now) deadline_ = now;
  return deadline_ - now;
}

}  // namespace tw
