#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace tw {

Engine::Engine() {
  if (current_) Log::error("Engine: a second engine was created; the newest one is current");
  current_ = this;
  Time::reset();
  Object::resetInstanceIds();
  persistent_ = std::make_unique<Scene>(-1, "DontDestroyOnLoad");
  active_ = std::make_unique<Scene>(-1, "Untitled");
}

Engine::~Engine() {
  active_.reset();
  persistent_.reset();
  timers_.clear();
  if (current_ == this) current_ = nullptr;
}

Engine::BuildScope::BuildScope() { ++Engine::instance().buildDepth_; }
Engine::BuildScope::~BuildScope() {
  Engine& e = Engine::instance();
  if (--e.buildDepth_ == 0) e.flushAwake();
}

void Engine::sendEnable(Component* c) { c->refreshLive(); }

void Engine::wake(Component* c) {
  if (buildDepth_ > 0) {
    pendingAwake_.emplace_back(c);
    return;
  }
  c->awoken_ = true;
  c->awake();
  c->refreshLive();
}

void Engine::flushAwake() {
  // Taken out first: an awake that builds a template opens and closes a scope of its own, and
  // that copy must wake there and then, before the rest of this batch, so a component that
  // creates what others look for in their awake (the persistent game object) comes first.
  // Components added outside a scope during these awakes wake at once (depth is 0 here).
  std::vector<Ref<Component>> batch;
  batch.swap(pendingAwake_);
  for (const Ref<Component>& ref : batch) {
    Component* c = ref.get();
    if (!c || c->awoken_) continue;
    c->awoken_ = true;
    c->awake();
    c->refreshLive();
  }
}

void Engine::replaceActiveScene(std::unique_ptr<Scene> scene, const std::function<void(Scene&)>& build) {
  active_.reset();
  active_ = std::move(scene);
  building_ = active_.get();
  {
    BuildScope scope;
    if (build) build(*active_);
  }
  building_ = nullptr;
}

int Engine::addPhaseHook(FramePhase phase, std::function<void()> hook) {
  int id = nextHookId_++;
  hooks_.push_back({id, phase, std::move(hook)});
  return id;
}

void Engine::removePhaseHook(int id) {
  std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Engine::runPhase(FramePhase phase) {
  persistent_->runSystems(phase);
  active_->runSystems(phase);
  for (size_t i = 0; i < hooks_.size(); ++i)
    if (hooks_[i].phase == phase) {
      std::function<void()> fn = hooks_[i].fn;  // a hook may add or remove hooks
      fn();
    }
}

void Engine::frame(float unscaledDt) {
  Log::setFrame(framesRun_);
  Time::advance(unscaledDt);
  runPhase(FramePhase::Input);
  runPhase(FramePhase::Collision);

  persistent_->startPending();
  active_->startPending();
  persistent_->updateComponents();
  active_->updateComponents();
  runPhase(FramePhase::Update);

  timers_.runDue();
  runPhase(FramePhase::Timers);

  persistent_->lateUpdateComponents();
  active_->lateUpdateComponents();
  runPhase(FramePhase::LateUpdate);

  runPhase(FramePhase::Animation);
  runPhase(FramePhase::Render);

  timers_.runEndOfFrame();
  runPhase(FramePhase::EndOfFrame);
  persistent_->destroyPending();
  active_->destroyPending();
  sceneManager_.processPendingLoad();
  ++framesRun_;
}

void Engine::sendApplicationPause(bool paused) {
  appPaused_ = paused;
  persistent_->sendApplicationPause(paused);
  active_->sendApplicationPause(paused);
}

}  // namespace tw
