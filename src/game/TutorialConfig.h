#pragma once
// A trigger on an obstacle that can teach one of the four swipes. When the child reaches it, the
// first swipe this obstacle can teach and the player has not yet been taught is shown, and the
// game freezes until the player's next swipe.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "src/game/STATE.h"

namespace tarnwick {

class TutorialCanvasController;

class TutorialConfig : public tw::Component {
 public:
  bool canMoveLeft = false;
  bool canMoveRight = false;
  bool canMoveUp = false;
  bool canMoveDown = false;

  void showTutorialForObstracle();
  void onTriggerEnter(tw::Collider& other) override;

  // The direction this obstacle would teach given the stored mask, or NONE.
  TUTORIAL_DIR chooseDirection(int shownMask, float x) const;

 private:
  tw::Ref<TutorialCanvasController> tutorialCanvasController;
};

}  // namespace tarnwick
