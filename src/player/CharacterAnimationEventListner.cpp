/*
 * Passes the jump and slide clip-end events on to the current listener and drops them while none
 * is set. The animation system finds the two handlers by the names registered here.
 */
#include "src/player/CharacterAnimationEventListner.h"

#include "engine/animation/AnimationEvents.h"

namespace tarnwick {

void CharacterAnimationEventListner::onJumpAnimationEventEnd() {
  if (listner) listner->onJumpAnimationEnd();
}

void CharacterAnimationEventListner::onSlideAnimationEventEnd() {
  if (listner) listner->onSlideAnimationEnd();
}

void CharacterAnimationEventListner::registerClipEvents() {
  // Both names are added together, so finding the first means neither needs adding again.
  if (tw::AnimationEvents::has("onJumpAnimationEventEnd")) return;
  tw::AnimationEvents::add<CharacterAnimationEventListner>("onJumpAnimationEventEnd",
                                                           &CharacterAnimationEventListner::onJumpAnimationEventEnd);
  tw::AnimationEvents::add<CharacterAnimationEventListner>("onSlideAnimationEventEnd",
                                                           &CharacterAnimationEventListner::onSlideAnimationEventEnd);
}

}  // namespace tarnwick
