/*
 * Keeps a table of scenes and swaps the active one on request. loadScene and loadSceneAsync only
 * record the wanted index; processPendingLoad later picks it up and calls loadSceneNow, which does
 * the swap between the two notifications.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace tw {

void SceneManager::registerScene(int buildIndex, std::string name, Builder builder) {
  scenes_[buildIndex] = Entry{std::move(name), std::move(builder)};
}

void SceneManager::loadScene(int buildIndex) {
  if (!hasScene(buildIndex)) {
    Log::error("SceneManager: no scene with build index ", buildIndex);
    return;
  }
  pendingIndex_ = buildIndex;
  // Without this, an earlier async load held back by its operation would hold back this load too.
  pendingOp_.reset();
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  if (!hasScene(buildIndex)) {
    Log::error("SceneManager: no scene with build index ", buildIndex);
    return op;
  }
  pendingIndex_ = buildIndex;
  pendingOp_ = op;
  return op;
}

void SceneManager::loadSceneNow(int buildIndex) {
  auto it = scenes_.find(buildIndex);
  if (it == scenes_.end()) {
    Log::error("SceneManager: no scene with build index ", buildIndex);
    return;
  }
  sceneLoading.raise(buildIndex);
  Engine::instance().replaceActiveScene(std::make_unique<Scene>(buildIndex, it->second.name), it->second.builder);
  sceneLoaded.raise(buildIndex);
}

int SceneManager::activeBuildIndex() const { return Engine::instance().activeScene().buildIndex(); }

void SceneManager::processPendingLoad() {
  if (pendingIndex_ < 0) return;
  if (pendingOp_ && !pendingOp_->allowSceneActivation) {
    pendingOp_->progress = 0.9f;
    return;
  }
  int index = pendingIndex_;
  std::shared_ptr<AsyncOperation> op = std::move(pendingOp_);
  // Cleared before the load, so a load requested while this one runs stays queued for the next
  // call.
  pendingIndex_ = -1;
  loadSceneNow(index);
  if (op) {
    op->progress = 1.0f;
    op->isDone = true;
  }
}

}  // namespace tw
