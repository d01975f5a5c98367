#pragma once
// The engine instance: scenes, clock, timers, templates and the frame loop.
//
// Frame order: input hooks -> collision step -> start + update -> due timers -> lateUpdate ->
// animation -> render -> end of frame (end-of-frame waiters, deferred destroys, scene load).

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Timers.h"

namespace tw {

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The live engine; exactly one exists at a time.
  static Engine& instance() { return *current_; }
  static Engine* current() { return current_; }

  SceneManager& scenes() { return sceneManager_; }
  Timers& timers() { return timers_; }
  Templates& templates() { return templates_; }
  Scene& persistentScene() { return *persistent_; }
  Scene& activeScene() { return *active_; }
  // Where new objects go: the scene being loaded while its builder runs, else the active one.
  Scene& targetScene() { return building_ ? *building_ : *active_; }

  // One frame with dt seconds of real time.
  void frame(float unscaledDt);
  int64_t framesRun() const { return framesRun_; }

  // Global systems (input polling, renderer, audio) hook into phases; ids remove them.
  int addPhaseHook(FramePhase phase, std::function<void()> hook);
  void removePhaseHook(int id);

  // Focus lost / app to background (true) and back (false): every live component hears it.
  void sendApplicationPause(bool paused);
  bool applicationPaused() const { return appPaused_; }

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Components added while a scope is open wake together when the outermost scope closes, so
  // a builder can set their fields first.
  class BuildScope {
   public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
  };
  void wake(Component* c);

  // Engine use.
  void replaceActiveScene(std::unique_ptr<Scene> scene, const std::function<void(Scene&)>& build);
  static void sendEnable(Component* c);

 private:
  void runPhase(FramePhase phase);
  void flushAwake();

  static inline Engine* current_ = nullptr;
  SceneManager sceneManager_;
  Timers timers_;
  Templates templates_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  Scene* building_ = nullptr;
  struct Hook {
    int id;
    FramePhase phase;
    std::function<void()> fn;
  };
  std::vector<Hook> hooks_;
  int nextHookId_ = 1;
  int buildDepth_ = 0;
  std::vector<Ref<Component>> pendingAwake_;
  int64_t framesRun_ = 0;
  bool appPaused_ = false;
  bool quitRequested_ = false;
};

}  // namespace tw
