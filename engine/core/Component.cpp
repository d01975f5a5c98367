/*
 * Decides when a component counts as live and passes its timer requests to the engine. A change to
 * any of the inputs has to be followed by refreshLive(), which turns the combined state into
 * paired onEnable and onDisable calls; timers are registered under this component, so they can be
 * cancelled together.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace tw {

Transform& Component::transform() const { return owner_->transform(); }

bool Component::isGoingAway() const { return isDestroying() || owner_->isDestroying(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  refreshLive();
}

void Component::refreshLive() {
  bool want = enabled_ && awoken_ && owner_->activeInHierarchy() && !isDestroying();
  if (want == live_) return;
  // Recorded before the hook runs, so a setEnabled() call from inside it compares against the new
  // state.
  live_ = want;
  if (live_) {
    onEnable();
  } else {
    onDisable();
  }
}

TimerId Component::delayAction(float delaySeconds, std::function<void()> action, Clock clock) {
  return Engine::instance().timers().after(this, delaySeconds, clock, std::move(action));
}

TimerId Component::repeatAction(float intervalSeconds, std::function<void()> action, Clock clock,
                                float firstDelaySeconds) {
  return Engine::instance().timers().every(this, intervalSeconds, clock, std::move(action), firstDelaySeconds);
}

TimerId Component::atEndOfFrame(std::function<void()> action) {
  return Engine::instance().timers().atEndOfFrame(this, std::move(action));
}

void Component::cancelTimer(TimerId id) { Engine::instance().timers().cancel(id); }
void Component::cancelAllTimers() { Engine::instance().timers().cancelAll(this); }

}  // namespace tw
