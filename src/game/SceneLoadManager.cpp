#include "src/game/SceneLoadManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace tarnwick {

void SceneLoadManager::start() { findOverlay(); }

void SceneLoadManager::onDestroy() {
  if (subscription_ && tw::Engine::current()) tw::Engine::instance().scenes().sceneLoaded.unsubscribe(subscription_);
  subscription_ = 0;
}

void SceneLoadManager::findOverlay() {
  if (mSceneTransitionAnimation) return;
  if (tw::GameObject* overlay = tw::GameObject::findWithTag("scene_loader"))
    mSceneTransitionAnimation = overlay->getComponent<tw::Animator>();
}

void SceneLoadManager::loadScene(int index, Completion actionLoaded) {
  tw::SceneManager& scenes = tw::Engine::instance().scenes();
  if (!scenes.hasScene(index)) {
    tw::Log::error("SceneLoadManager: no scene with build index ", index);
    return;
  }
  // The latest request wins: its target and its completion.
  targetIndex_ = index;
  actionLoadedComplete = std::move(actionLoaded);
  findOverlay();
  if (mSceneTransitionAnimation) mSceneTransitionAnimation->play("scene_transition_unload");
  if (!subscription_)
    subscription_ = scenes.sceneLoaded.subscribe([this](int) { onSceneLoaded(tw::Engine::instance().activeScene(), LoadSceneMode::Single); });
  if (inFlight_) return;  // the load on its way takes the new target
  inFlight_ = true;
  delayAction(kCoverSeconds, [this] { beginLoad(); }, tw::Clock::Realtime);
}

void SceneLoadManager::beginLoad() {
  tw::Log::info("Load scene ", targetIndex_);
  tw::Engine::instance().scenes().loadSceneAsync(targetIndex_);
}

void SceneLoadManager::onSceneLoaded(tw::Scene& scene, LoadSceneMode /*mode*/) {
  // The old overlay went with its scene; the new scene has its own.
  findOverlay();
  // A scene loaded by anyone else (start-up, tools) is none of this loader's business.
  if (!inFlight_) return;
  inFlight_ = false;
  // Taken out before it runs: the completion may ask for the next load, which stores its own.
  Completion done = std::move(actionLoadedComplete);
  actionLoadedComplete = nullptr;
  if (done) done(scene);
  // A completion that asked for the next load keeps the screen covered for it.
  if (mSceneTransitionAnimation && !inFlight_) mSceneTransitionAnimation->play("scene_transition_load");
}

}  // namespace tarnwick
