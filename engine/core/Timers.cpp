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
  // Collect first: actions may add or cancel timers, which must not disturb this pass. Timers
  // are only appended until the pass ends, so an index stays good while its id matches. The list
  // is kept between frames so a frame with due timers allocates nothing; an action that runs a
  // nested pass gets a fresh one.
  std::vector<Due> due = std::move(dueScratch_);
  due.clear();
  for (size_t i = 0; i < timers_.size(); ++i) {
    const Timer& t = timers_[i];
    if (t.cancelled || t.endOfFrame || !t.owner || t.owner->isGoingAway()) continue;
    if (t.createdFrame == Time::frameCount()) continue;
    if (t.due <= now(t.clock)) due.push_back({t.due, t.id, i});
  }
  std::sort(due.begin(), due.end(),
            [](const Due& a, const Due& b) { return a.when != b.when ? a.when < b.when : a.id < b.id; });
  for (const Due& d : due) {
    Timer* t = at(d.index, d.id);
    if (!t || t->cancelled || !t->owner || t->owner->isGoingAway()) continue;
    // Moved out while it runs: the vector may grow under it. A repeating action goes back after.
    std::function<void()> action = std::move(t->action);
    const bool repeats = t->interval > 0.0;
    if (repeats) {
      // Keep the cadence; after a stall longer than an interval, start counting afresh.
      t->due += t->interval;
      if (t->due <= now(t->clock)) t->due = now(t->clock) + t->interval;
    } else {
      t->cancelled = true;
    }
    action();
    if (repeats)
      if (Timer* again = at(d.index, d.id)) again->action = std::move(action);
  }
  std::erase_if(timers_, [](const Timer& t) { return t.cancelled || !t.owner; });
  dueScratch_ = std::move(due);
}

void Timers::runEndOfFrame() {
  std::vector<TimerId> ids = std::move(endScratch_);
  ids.clear();
  for (const Timer& t : timers_)
    if (t.endOfFrame && !t.cancelled) ids.push_back(t.id);
  for (TimerId id : ids) {
    Timer* t = find(id);
    if (!t || t->cancelled || !t->owner || t->owner->isGoingAway()) continue;
    t->cancelled = true;
    std::function<void()> action = std::move(t->action);
    action();
  }
  std::erase_if(timers_, [](const Timer& t) { return t.cancelled || !t.owner; });
  endScratch_ = std::move(ids);
}

Timers::Timer* Timers::find(TimerId id) {
  auto it = std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
  return it == timers_.end() ? nullptr : &*it;
}

Timers::Timer* Timers::at(size_t index, TimerId id) {
  // Only a nested pass or a clear() from inside an action can move timers; then search.
  return index < timers_.size() && timers_[index].id == id ? &timers_[index] : find(id);
}

void Timers::clear() { timers_.clear(); }

}  // namespace tw
