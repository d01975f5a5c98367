/*
 * Owns the game objects of one scene and drives their components through start, update, late
 * update and destruction. objects_ holds the owning pointers, while components_ and unstarted_ are
 * flat lists of raw pointers into those objects, so a component must leave both lists before it is
 * freed. Destruction is deferred: requests set flags, and destroyPending() later collects the
 * subtrees, runs the hooks, clears the lists and frees the objects. adopt() and release() pass an
 * object between scenes without touching its children, which the caller moves one by one.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace tw {

Scene::Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}

Scene::~Scene() {
  // Objects go before the systems their components are registered with.
  destroyAll();
  systemOrder_.clear();
  systems_.clear();
}

GameObject* Scene::createObject(std::string name, Transform* parent) {
  auto go = std::make_unique<GameObject>(this, std::move(name));
  GameObject* raw = go.get();
  // Listed before it is parented, because a parent change can lead to a move between scenes, and
  // release() can hand over just what is in this list.
  objects_.push_back(std::move(go));
  if (parent) raw->transform().setParent(parent, false);
  return raw;
}

std::vector<GameObject*> Scene::rootObjects() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (!o->transform().parent()) out.push_back(o.get());
  return out;
}

// Scans in list order, so among objects with the same name the one added first is returned.
GameObject* Scene::find(std::string_view name) const {
  for (const auto& o : objects_)
    if (o->activeInHierarchy() && !o->isDestroying() && o->name() == name) return o.get();
  return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o->activeInHierarchy() && !o->isDestroying() && o->tag() == tag) return o.get();
  return nullptr;
}

void Scene::findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  for (const auto& o : objects_)
    if (o->activeInHierarchy() && !o->isDestroying() && o->tag() == tag) out.push_back(o.get());
}

void Scene::runSystems(FramePhase phase) {
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->onPhase(phase);
}

void Scene::registerComponent(Component* c) {
  components_.push_back(c);
  // An object adopted from another scene may bring components that have already started; they are
  // not queued again, so start() does not run twice.
  if (!c->started_) unstarted_.push_back(c);
}

void Scene::startPending() {
  if (unstarted_.empty()) return;
  // Index loop: a start may create components, which start in this same pass.
  for (size_t i = 0; i < unstarted_.size(); ++i) {
    Component* c = unstarted_[i];
    if (c->live_ && !c->started_ && !c->isDestroying()) {
      // Set before the call, so a component counts as started even while its own start() is
      // running.
      c->started_ = true;
      c->start();
    }
  }
  // Components that are not live yet stay queued and are tried again on the next call.
  std::erase_if(unstarted_, [](Component* c) { return c->started_; });
}

void Scene::updateComponents() {
  // Components created during this pass wait for the next frame.
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    // A component that went live after the start pass has no started_ flag yet, so it gets no
    // update before its start(). One destroyed earlier in this pass is skipped at once.
    if (c->live_ && c->started_ && !c->updateIsEmpty_ && !c->isDestroying()) c->update();
  }
}

void Scene::lateUpdateComponents() {
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c->live_ && c->started_ && !c->lateUpdateIsEmpty_ && !c->isDestroying()) c->lateUpdate();
  }
}

void Scene::sendApplicationPause(bool paused) {
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    // Unlike the update passes this does not ask for started_, so a live component hears of a
    // pause even before its start().
    if (c->live_ && !c->isDestroying()) c->onApplicationPause(paused);
  }
}

void Scene::destroyTree(GameObject* object, std::vector<GameObject*>& doomed) {
  object->markDestroying();
  doomed.push_back(object);
  for (Transform* c : object->transform().children()) destroyTree(&c->gameObject(), doomed);
}

bool Scene::destroyPending() {
  if (!destroyRequested_) return false;
  // onDisable / onDestroy may ask for more destroys; each round handles what has been asked.
  for (int round = 0; destroyRequested_ && round < 64; ++round) {
    // Cleared before any hook runs, so a request made during this round brings another one. If
    // hooks still ask in the 64th round, the flag stays set and the next call carries on.
    destroyRequested_ = false;
    std::vector<GameObject*> doomed;
    std::vector<Component*> loneComponents;
    for (const auto& o : objects_) {
      if (o->isDestroying()) {
        // Only subtree roots: descendants are collected by the walk.
        Transform* p = o->transform().parent();
        if (!p || !p->gameObject().isDestroying()) destroyTree(o.get(), doomed);
      } else {
        for (const auto& c : o->components_)
          if (c->isDestroying()) loneComponents.push_back(c.get());
      }
    }
    // An object can be collected twice: with A above P above B, and both A and B flagged, B is
    // taken as a root if it is listed before A, then again by A's walk. The sorted order also
    // serves the binary search below, and means that hooks run in address order, not parent first.
    std::sort(doomed.begin(), doomed.end());
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());

    // Gives a component its last hooks: onDisable if it was live, then onDestroy if it ever awoke.
    // live_ is cleared first, so a second pass over the same component does not repeat onDisable.
    auto retire = [](Component* c) {
      c->markDestroyingFlag();
      if (c->live_) {
        c->live_ = false;
        c->onDisable();
      }
      if (c->awoken_) c->onDestroy();
    };
    // The size is read again on each step, so a component added by a hook to an object being
    // destroyed is retired too.
    for (GameObject* o : doomed)
      for (size_t i = 0; i < o->components_.size(); ++i) retire(o->components_[i].get());
    for (Component* c : loneComponents) retire(c);

    auto gone = [](Component* c) { return c->isDestroying() || c->gameObject().isDestroying(); };
    // The test reads through the raw pointers, so it has to run while the components and their
    // objects still exist.
    std::erase_if(components_, gone);
    std::erase_if(unstarted_, gone);
    for (Component* c : loneComponents) {
      auto& list = c->gameObject().components_;
      std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    // Detach subtree roots from surviving parents before anything is freed.
    for (GameObject* o : doomed) {
      Transform* p = o->transform().parent();
      if (p && !p->gameObject().isDestroying()) o->transform().setParent(nullptr, false);
    }
    // Only what this round collected: an object an onDestroy above asked to go has not had its
    // subtree marked or its components retired yet; the next round takes it whole.
    std::erase_if(objects_, [&doomed](const std::unique_ptr<GameObject>& o) {
      return std::binary_search(doomed.begin(), doomed.end(), o.get());
    });
  }
  return true;
}

void Scene::destroyAll() {
  // With everything flagged, the first round takes all the trees in one go. Objects that hooks
  // create meanwhile are not flagged and may be left over.
  for (const auto& o : objects_) o->markDestroying();
  destroyRequested_ = true;
  destroyPending();
  if (!objects_.empty()) {
    Log::error("Scene: objects created while ", name_, " was being destroyed were dropped");
    // The raw pointer lists are emptied before the objects that own the components. These
    // leftovers get no onDisable or onDestroy from here.
    components_.clear();
    unstarted_.clear();
    objects_.clear();
  }
}

void Scene::adopt(std::unique_ptr<GameObject> object) {
  GameObject* raw = object.get();
  objects_.push_back(std::move(object));
  // Registering appends, so the components of a moved object update after those already in this
  // scene.
  for (const auto& c : raw->components_) registerComponent(c.get());
}

std::unique_ptr<GameObject> Scene::release(GameObject* object) {
  auto it = std::find_if(objects_.begin(), objects_.end(),
                         [object](const std::unique_ptr<GameObject>& o) { return o.get() == object; });
  if (it == objects_.end()) return nullptr;
  std::unique_ptr<GameObject> out = std::move(*it);
  objects_.erase(it);
  auto mine = [object](Component* c) { return &c->gameObject() == object; };
  // The components stay with their object, but this scene must stop calling them.
  std::erase_if(components_, mine);
  std::erase_if(unstarted_, mine);
  return out;
}

}  // namespace tw
