#pragma once
// Relays the runner's clip-end events (called by name from the jump and slide clips) to the
// character variant that registered as listener.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tarnwick {

class CharacterAnimationEventListner : public tw::Component {
 public:
  class charcaterAnimationListenr {
   public:
    virtual ~charcaterAnimationListenr() = default;
    virtual void onSlideAnimationEnd() = 0;
    virtual void onJumpAnimationEnd() = 0;
  };

  // Set by the character variant at its creation; events before that go nowhere. The relay sits
  // on the character's own model, so it never outlives the listener.
  charcaterAnimationListenr* listner = nullptr;

  void onJumpAnimationEventEnd();
  void onSlideAnimationEventEnd();

  // Registers the two clip events with the animation system; idempotent.
  static void registerClipEvents();
};

using charcaterAnimationListenr = CharacterAnimationEventListner::charcaterAnimationListenr;

}  // namespace tarnwick
