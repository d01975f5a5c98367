#pragma once
// Scenes by build index. A load replaces the active scene at the end of a frame, then the
// scene-loaded notification fires. The persistent scene is never touched by loads.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace tw {

class Scene;

struct AsyncOperation {
  float progress = 0.0f;          // 0.9 while waiting for activation, 1 when done
  bool isDone = false;
  bool allowSceneActivation = true;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  void registerScene(int buildIndex, std::string name, Builder builder);
  bool hasScene(int buildIndex) const { return scenes_.count(buildIndex) > 0; }
  int sceneCount() const { return static_cast<int>(scenes_.size()); }

  // Replaces the active scene at the end of this frame.
  void loadScene(int buildIndex);
  std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);
  // Replaces the active scene at once; for start-up and tests, not from inside a frame.
  void loadSceneNow(int buildIndex);

  int activeBuildIndex() const;
  bool loadPending() const { return pendingIndex_ >= 0; }

  // Fired with the build index just before the active scene is replaced (saves are flushed
  // here: the scene change is already a long frame, hidden behind the loading cover).
  Event<int> sceneLoading;
  // Fired with the build index once a loaded scene's objects are awake.
  Event<int> sceneLoaded;

  // Engine use.
  void processPendingLoad();

 private:
  struct Entry {
    std::string name;
    Builder builder;
  };
  std::map<int, Entry> scenes_;
  int pendingIndex_ = -1;
  std::shared_ptr<AsyncOperation> pendingOp_;
};

}  // namespace tw
