#pragma once
// Keeps the window loop from drawing faster than the display shows. Given the time of each
// present, it says how long to wait before starting the next frame. When the swap interval is
// claimed (vsync) it trusts it only while presents really arrive at about the target period;
// drivers that accept the interval and ignore it get paced like those without one.

#include <deque>

namespace tw {

class FramePacer {
 public:
  // rate: frames per second, 0 or less turns pacing off. vsyncClaimed: the driver took a swap interval.
  void configure(double rate, bool vsyncClaimed);
  // Called right after each present with a monotonic time in seconds; returns seconds to wait (0 or more).
  double afterPresent(double now);
  // Forget the history, e.g. after a pause, so the wait resumes from the next present.
  void reset();

  bool pacing() const { return period_ > 0.0 && !trustingVsync_; }
  double period() const { return period_; }

 private:
  static constexpr int kWindow = 30;  // presents looked at to judge vsync
  double period_ = 0.0;
  bool vsyncClaimed_ = false;
  bool trustingVsync_ = false;
  double deadline_ = -1.0;
  double lastPresent_ = -1.0;
  std::deque<double> intervals_;
};

}  // namespace tw
