/*
 * Keeps the active flags of an object tree consistent, ties components to the scene that runs
 * them, and starts the removal of objects and components. Every change of active state takes two
 * passes: refreshActiveFlags() rewrites the flags of the subtree, then notifyActiveChanged() runs
 * the component hooks. An object is owned by its scene's list, so moveToScene() carries the owning
 * pointer from one scene to the other. The destroy calls just set a flag and notify the scene,
 * which does the freeing later.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace tw {

GameObject::GameObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::setLayerRecursively(int layer) {
  layer_ = layer;
  for (Transform* c : transform_.children()) c->gameObject().setLayerRecursively(layer);
}

void GameObject::attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The owner is set and the component stored before wake(), so code that runs from there can
  // already reach its object and find the component on it.
  raw->owner_ = this;
  components_.push_back(std::move(c));
  scene_->registerComponent(raw);
  Engine::instance().wake(raw);
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActiveInHierarchy();
}

void GameObject::refreshActiveInHierarchy() {
  // The whole subtree takes its new state before any hook runs, so an onEnable that looks at its
  // children (or an onDisable) sees them as they now are.
  if (!refreshActiveFlags()) return;
  notifyActiveChanged(activeInHierarchy_);
}

bool GameObject::refreshActiveFlags() {
  Transform* parent = transform_.parent();
  bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy());
  // An unchanged flag ends the walk, because descendants depend on nothing above except this
  // value. If A is switched off while its child B is already off by itself, B stops here and B's
  // children are not visited.
  if (now == activeInHierarchy_) return false;
  activeInHierarchy_ = now;
  for (Transform* c : transform_.children()) c->gameObject().refreshActiveFlags();
  return true;
}

void GameObject::notifyActiveChanged(bool nowActive) {
  // A part switched off on its own stayed off, and so did everything under it.
  if (nowActive && !activeInHierarchy_) return;
  // Index loops: a hook may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->refreshLive();
  for (size_t i = 0; i < transform_.children().size(); ++i)
    transform_.children()[i]->gameObject().notifyActiveChanged(nowActive);
}

void GameObject::onParentChanged() {
  Transform* parent = transform_.parent();
  // The scene changes before the active state does, so hooks run by the refresh see the new
  // scene().
  if (parent && &parent->gameObject().scene() != scene_) moveToScene(&parent->gameObject().scene());
  refreshActiveInHierarchy();
}

void GameObject::moveToScene(Scene* scene) {
  if (scene == scene_) return;
  // release() looks the object up in the old scene, so it comes before scene_ is reassigned; self
  // keeps the object alive between the two lists.
  std::unique_ptr<GameObject> self = scene_->release(this);
  scene_ = scene;
  scene->adopt(std::move(self));
  for (Transform* c : transform_.children()) c->gameObject().moveToScene(scene);
}

void GameObject::markDestroying() { markDestroyingFlag(); }

GameObject* GameObject::create(std::string name, Transform* parent) {
  Scene& scene = parent ? parent->gameObject().scene() : Engine::instance().targetScene();
  return scene.createObject(std::move(name), parent);
}

GameObject* GameObject::create(std::string name, const glm::vec3& position, Transform* parent) {
  GameObject* go = create(std::move(name), parent);
  go->transform().setPosition(position);
  return go;
}

GameObject* GameObject::find(std::string_view name) {
  Engine& e = Engine::instance();
  if (GameObject* g = e.activeScene().find(name)) return g;
  return e.persistentScene().find(name);
}

GameObject* GameObject::findWithTag(std::string_view tag) {
  Engine& e = Engine::instance();
  if (GameObject* g = e.activeScene().findWithTag(tag)) return g;
  return e.persistentScene().findWithTag(tag);
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  Engine& e = Engine::instance();
  e.activeScene().findAllWithTag(tag, out);
  e.persistentScene().findAllWithTag(tag, out);
  return out;
}

void GameObject::destroy(GameObject* object) {
  if (!object || object->isDestroying()) return;
  // Children are not flagged yet; the scene marks them when it collects the subtree, so until then
  // lookups can still find them.
  object->markDestroying();
  object->scene_->noteDestroyRequest();
}

void GameObject::destroy(Component* component) {
  if (!component || component->isDestroying()) return;
  component->markDestroyingFlag();
  component->gameObject().scene_->noteDestroyRequest();
}

void GameObject::dontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // The whole tree moves, even when a child was passed in, so no object ends up in a different
  // scene from its parent.
  Transform* root = object->transform().root();
  root->gameObject().moveToScene(&Engine::instance().persistentScene());
}

}  // namespace tw
