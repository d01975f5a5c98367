#include "src/game/TutorialConfig.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "src/game/GameManager.h"
#include "src/game/TutorialCanvasController.h"

namespace tarnwick {

namespace {
const char* stateFor(TUTORIAL_DIR dir) {
  switch (dir) {
    case TUTORIAL_DIR::LEFT: return "swipe_left";
    case TUTORIAL_DIR::RIGHT: return "swipe_right";
    case TUTORIAL_DIR::UP: return "swipe_up";
    case TUTORIAL_DIR::DOWN: return "swipe_down";
    default: return TutorialCanvasController::kIdleState;
  }
}
}  // namespace

TUTORIAL_DIR TutorialConfig::chooseDirection(int shown, float x) const {
  auto unseen = [shown](TUTORIAL_DIR d) { return (shown & tutorialBit(d)) == 0; };
  // Left is only taught where there is a lane to the left (x >= 0), right likewise.
  if (canMoveLeft && unseen(TUTORIAL_DIR::LEFT) && x >= 0.0f) return TUTORIAL_DIR::LEFT;
  if (canMoveRight && unseen(TUTORIAL_DIR::RIGHT) && x <= 0.0f) return TUTORIAL_DIR::RIGHT;
  if (canMoveUp && unseen(TUTORIAL_DIR::UP)) return TUTORIAL_DIR::UP;
  if (canMoveDown && unseen(TUTORIAL_DIR::DOWN)) return TUTORIAL_DIR::DOWN;
  return TUTORIAL_DIR::NONE;
}

void TutorialConfig::showTutorialForObstracle() {
  if (!tutorialCanvasController) {
    if (tw::GameObject* canvas = tw::GameObject::findWithTag(TutorialCanvasController::kTag))
      tutorialCanvasController = canvas->getComponent<TutorialCanvasController>();
  }
  GameManager* game = GameManager::instance.get();
  if (!game) return;
  // Swipes are read only while the run is RUNNING: a hint reached during the start sequence
  // (an obstacle laid just ahead of the start line) would freeze the clock the sequence runs
  // on, with no swipe to end it. It is neither shown nor recorded, so a later obstacle teaches it.
  if (game->mCurrentGameState != STATE::RUNNING) return;
  TUTORIAL_DIR dir = chooseDirection(game->getTutorialShown(), transform().position().x);
  if (dir == TUTORIAL_DIR::NONE) return;

  // Without an overlay nothing could end the freeze (a swipe only unfreezes a showing hint), so
  // the hint is neither frozen on nor recorded.
  tw::Animator* overlay = tutorialCanvasController ? tutorialCanvasController->tutorialCanvasAnimator.get() : nullptr;
  if (!overlay) {
    tw::Log::warning("TutorialConfig: no tutorial overlay in the scene; hint skipped");
    return;
  }
  overlay->play(stateFor(dir));
  game->setTutorialShown(game->getTutorialShown() | tutorialBit(dir));
  tw::Time::setTimeScale(0.0f);
}

void TutorialConfig::onTriggerEnter(tw::Collider& other) {
  if (!other.gameObject().compareTag("character")) return;
  showTutorialForObstracle();
  tw::Log::info("Show tutorial");
}

}  // namespace tarnwick
