#include "engine/core/Timers.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace tw {

double Timers::now(Clock c) { return c == Clock::Game ? Time::timeAsDouble() : Time::unscaledTimeAsDouble(); }

TimerId Timers::push(Timer t) {
  t.id = nextId_++;
  t.createdFrame = Time::frameCount();
  timers_.push_back(std::move(t));
  return timers_.back().id;
}

TimerId Timers::after(Object* owner, float delay, Clock clock, std::function<void()> action) {
  return push({0, Ref<Object>(owner), clock, now(clock) + std::max(0.0f, delay), 0.0, false, std::move(action)});
}

TimerId Timers::every(Object* owner, float interval, Clock clock, std::function<void()> action, float firstDelay) {
  double iv = std::max(1e-6f, interval);
  double first = firstDelay < 0.0f ? iv : firstDelay;
  return push({0, Ref<Object>(owner), clock, now(clock) + first, iv, false, std::move(action)});
}

TimerId Timers::atEndOfFrame(Object* owner, std::function<void()> action) {
  return push({0, Ref<Object>(owner), Clock::Realtime, 0.0, 0.0, true, std::move(action)});
}

void Timers::cancel(TimerId id) {
  for (Timer& t : timers_)
    if (t.id == id) t.cancelled = true;
}

void Timers::cancelAll(const Object* owner) {
  for (Timer& t : timers_)
    if (t.owner.get() == owner) t.cancelled = true;
}

bool Timers::isPending(TimerId id) const {
  for (const Timer& t : timers_)
    if (t.id == id) return !t.cancelled && t.owner;
  return false;
}

size_t Timers::pendingCount() const {
  size_t n = 0;
  for (const Timer& t : timers_) n += !t.cancelled && t.owner;
  return n;
}

void Timers::runDue() {
  // Collect first: actions may add or cancel timers, which must not disturb this pass.
  std::vector<std::pair<double, TimerId>> due;
  for (const Timer& t : timers_) {
    if (t.cancelled || t.endOfFrame || !t.owner || t.owner->isGoingAway()) continue;
    if (t.createdFrame == Time::frameCount()) continue;
    if (t.due <= now(t.clock)) due.emplace_back(t.due, t.id);
  }
  std::sort(due.begin(), due.end());
  for (auto& [when, id] : due) {
    auto it = std::find_if(timers_.begin(), timers_.end(), [id = id](const Timer& t) { return t.id == id; });
    if (it == timers_.end() || it->cancelled || !it->owner || it->owner->isGoingAway()) continue;
    std::function<void()> action = it->action;  // the vector may grow while it runs
    if (it->interval > 0.0) {
      // Keep the cadence; after a stall longer than an interval, start counting afresh.
      it->due += it->interval;
      if (it->due <= now(it->clock)) it->due = now(it->clock) + it->interval;
    } else {
      it->cancelled = true;
    }
    action();
  }
  std::erase_if(timers_, [](const Timer& t) { return t.cancelled || !t.owner; });
}

void Timers::runEndOfFrame() {
  std::vector<TimerId> ids;
  for (const Timer& t : timers_)
    if (t.endOfFrame && !t.cancelled) ids.push_back(t.id);
  for (TimerId id : ids) {
    auto it = std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
    if (it == timers_.end() || it->cancelled || !it->owner || it->owner->isGoingAway()) continue;
    it->cancelled = true;
    std::function<void()> action = std::move(it->action);
    action();
  }
  std::erase_if(timers_, [](const Timer& t) { return t.cancelled || !t.owner; });
}

void Timers::clear() { timers_.clear(); }

}  // namespace tw
