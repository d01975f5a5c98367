#pragma once
// The tutorial overlay: its animator shows one swipe hint per state ("IDLE" hides it). The
// object carries the tag "tutorial_canvas", which is how the obstacles' triggers and the
// character's swipe handlers find it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tw {
class Animator;
}

namespace tarnwick {

class TutorialCanvasController : public tw::Component {
 public:
  static constexpr const char* kTag = "tutorial_canvas";
  static constexpr const char* kIdleState = "IDLE";

  tw::Ref<tw::Animator> tutorialCanvasAnimator;

  // A hint is on screen (the animator is in a state other than "IDLE").
  bool isShowingHint() const;

  // Takes the animator on its own object when none was configured.
  void awake() override;
};

}  // namespace tarnwick
