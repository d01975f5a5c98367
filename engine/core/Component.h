#pragma once
// Behaviour attached to a GameObject. The engine calls the hooks in this order over an
// object's life: awake (at creation), onEnable, start (before the first update, never in the
// frame a component was created mid-update), update / lateUpdate each frame while active and
// enabled, onDisable, onDestroy (end of the frame destroy was asked in).

#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Timers.h"

namespace tw {

class GameObject;
class Transform;
class Collider;
struct ControllerHit;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  bool isGoingAway() const override;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled and its object active in the hierarchy: the component receives updates.
  bool isActiveAndEnabled() const { return live_; }

  template <class T>
  T* getComponent() const;

  // Lifecycle hooks.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  // A component that does not override these is noted by its first call and skipped from then
  // on, so colliders, renderers and the like cost nothing per frame. An override must not call
  // these base versions.
  virtual void update() { updateIsEmpty_ = true; }
  virtual void lateUpdate() { lateUpdateIsEmpty_ = true; }
  virtual void onDisable() {}
  virtual void onDestroy() {}
  // Collision and app events.
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onControllerColliderHit(const ControllerHit& /*hit*/) {}
  virtual void onApplicationPause(bool /*paused*/) {}

  // Timers owned by this component: they never run after it is destroyed.
  TimerId delayAction(float delaySeconds, std::function<void()> action, Clock clock = Clock::Game);
  TimerId repeatAction(float intervalSeconds, std::function<void()> action, Clock clock = Clock::Game,
                       float firstDelaySeconds = -1.0f);
  // Runs action at the end of the current frame (after rendering).
  TimerId atEndOfFrame(std::function<void()> action);
  void cancelTimer(TimerId id);
  void cancelAllTimers();

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;
  void refreshLive();

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // onEnable has been sent and onDisable not yet
  bool started_ = false;
  bool updateIsEmpty_ = false;
  bool lateUpdateIsEmpty_ = false;
};

}  // namespace tw
