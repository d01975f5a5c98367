#pragma once
// Every change of scene: cover the screen with the current scene's transition overlay, load the
// new scene after a short pause in real time (so it works while the game is paused), uncover
// it in the new scene and run the caller's completion there. A service of the persistent
// GameManager object (GameManager::instance->mSceneLaoder); it lives as long as the app.
//
//   loadScene(i, done)   cover at once; a load already on its way takes the new target and
//                        completion instead of starting a second one
//   +0.3 s real time     the engine loads scene i (at the end of that frame)
//   scene loaded         done(scene) runs once and is cleared; the new overlay uncovers
//
// The overlay is the scene's object tagged "scene_loader", with the animator states
// "scene_transition_unload" (cover), "scene_transition_load" (uncover) and, in the game scene,
// "scene_flash". A scene without one simply shows no transition.

#include <functional>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Timers.h"

namespace tarnwick {

enum class LoadSceneMode { Single, Additive };

class SceneLoadManager : public tw::Component {
 public:
  using Completion = std::function<void(tw::Scene&)>;

  static constexpr float kCoverSeconds = 0.3f;  // real time between the request and the load

  // Scene 0 is the main menu, scene 1 the game. actionLoaded may be empty.
  void loadScene(int index, Completion actionLoaded = {});
  // The engine's scene-loaded notification.
  void onSceneLoaded(tw::Scene& scene, LoadSceneMode mode);

  // A load has been asked for and its scene has not arrived yet.
  bool isLoading() const { return inFlight_; }
  // The overlay animator in use, or null.
  tw::Animator* transitionAnimator() const { return mSceneTransitionAnimation.get(); }

  void start() override;
  void onDestroy() override;

 private:
  // Takes the animator of the scene's "scene_loader" object when the one held is gone.
  void findOverlay();
  void beginLoad();

  tw::Ref<tw::Animator> mSceneTransitionAnimation;
  Completion actionLoadedComplete;
  int targetIndex_ = -1;
  bool inFlight_ = false;
  int subscription_ = 0;  // on the engine's scene-loaded event; 0 until the first load
};

}  // namespace tarnwick
