#pragma once
// Timers in game time (follows the time scale, stands still at 0) or real time. Every timer
// belongs to an object and is dropped, unrun, once that object is destroyed. Due timers run
// after the frame's updates, at most once per frame each, and never in the frame they were
// created in: a zero delay means "next frame", as a coroutine's wait would.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace tw {

enum class Clock { Game, Realtime };
using TimerId = uint64_t;

class Timers {
 public:
  // Runs action once, delay seconds from now on the given clock.
  TimerId after(Object* owner, float delay, Clock clock, std::function<void()> action);
  // Runs action every interval seconds; the first run after firstDelay (interval if negative).
  TimerId every(Object* owner, float interval, Clock clock, std::function<void()> action, float firstDelay = -1.0f);
  // Runs action at the end of this frame.
  TimerId atEndOfFrame(Object* owner, std::function<void()> action);
  void cancel(TimerId id);
  void cancelAll(const Object* owner);
  bool isPending(TimerId id) const;
  size_t pendingCount() const;

  // Engine use.
  void runDue();
  void runEndOfFrame();
  void clear();

 private:
  struct Timer {
    TimerId id;
    Ref<Object> owner;
    Clock clock;
    double due;
    double interval;  // 0 for one-shot
    bool endOfFrame;
    std::function<void()> action;
    bool cancelled = false;
    int64_t createdFrame = 0;
  };
  static double now(Clock c);
  TimerId push(Timer t);
  struct Due {
    double when;
    TimerId id;
    size_t index;
  };
  Timer* find(TimerId id);
  Timer* at(size_t index, TimerId id);

  std::vector<Timer> timers_;
  std::vector<Due> dueScratch_;
  std::vector<TimerId> endScratch_;
  TimerId nextId_ = 1;
};

}  // namespace tw
