#pragma once
// A scene: the objects it owns, its components in creation order, and the per-scene systems
// (collision world, animators, render lists) that the engine runs in their frame phases.

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"

namespace tw {

class Scene;

// The frame, in order.
enum class FramePhase { Input, Collision, Update, Timers, LateUpdate, Animation, Render, EndOfFrame };

// A per-scene subsystem, created on first use and destroyed after the scene's objects.
class SceneSystem {
 public:
  explicit SceneSystem(Scene& scene) : scene_(scene) {}
  virtual ~SceneSystem() = default;
  virtual void onPhase(FramePhase /*phase*/) {}
  Scene& scene() const { return scene_; }

 private:
  Scene& scene_;
};

class Scene {
 public:
  Scene(int buildIndex, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  int buildIndex() const { return buildIndex_; }
  const std::string& name() const { return name_; }

  GameObject* createObject(std::string name, Transform* parent = nullptr);
  std::vector<GameObject*> rootObjects() const;
  size_t objectCount() const { return objects_.size(); }
  size_t componentCount() const { return components_.size(); }

  GameObject* find(std::string_view name) const;
  GameObject* findWithTag(std::string_view tag) const;
  void findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;

  // The system of type S for this scene, created on first use (S(Scene&)).
  template <class S>
  S& system() {
    auto it = systems_.find(typeid(S));
    if (it != systems_.end()) return static_cast<S&>(*it->second);
    auto s = std::make_unique<S>(*this);
    S& ref = *s;
    systemOrder_.push_back(s.get());
    systems_.emplace(typeid(S), std::move(s));
    return ref;
  }
  template <class S>
  S* findSystem() const {
    auto it = systems_.find(typeid(S));
    return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
  }

  // Engine use.
  void runSystems(FramePhase phase);
  void startPending();
  void updateComponents();
  void lateUpdateComponents();
  void sendApplicationPause(bool paused);
  bool destroyPending();
  void destroyAll();
  void adopt(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> release(GameObject* object);
  void registerComponent(Component* c);
  void noteDestroyRequest() { destroyRequested_ = true; }

 private:
  void destroyTree(GameObject* object, std::vector<GameObject*>& doomed);

  int buildIndex_;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  std::vector<Component*> unstarted_;
  std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
  std::vector<SceneSystem*> systemOrder_;
  bool destroyRequested_ = false;
};

}  // namespace tw
