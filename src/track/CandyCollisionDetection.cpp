#include "src/track/CandyCollisionDetection.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "src/game/LevelManager.h"
#include "src/track/TrackCamera.h"

namespace tarnwick {

void CandyCollisionDetection::onTriggerEnter(tw::Collider& other) {
  if (!mLevelManager)
    if (tw::GameObject* cam = TrackCamera::main()) mLevelManager = cam->getComponent<LevelManager>();
  if (!other.gameObject().compareTag("character")) return;
  // Already booked this frame (two trigger entries at once) or on its way out.
  if (gameObject().isDestroying()) return;
  if (mLevelManager) mLevelManager->onNewCandyAcquired(&gameObject());
}

}  // namespace tarnwick
