#include "src/game/replay/CrashReplay.h"
#include "src/ui/ButtonController.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Screenshot.h"
#include "engine/services/ShareSheet.h"
#include "engine/ui/Button.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Text.h"
#include "src/game/GameManager.h"
#include "src/game/GameOverPopupController.h"
#include "src/game/LevelManager.h"
#include "src/game/RevivePopupController.h"
#include "src/game/SceneLoadManager.h"
#include "src/services/AnalyticsEvents.h"
#include "src/services/LeaderBoardManager.h"
#include "src/ui/AudioManager.h"

namespace tarnwick {

namespace {

STATE currentState() {
  GameManager* gm = GameManager::instance.get();
  return gm ? gm->mCurrentGameState : STATE::MAIN_MENU;
}

// Escape, P, Android's back (SDL reports it as Escape) and a gamepad's Start.
bool pauseKeyPressed() {
  using tw::Input;
  return Input::getKeyDown(tw::Key::Escape) || Input::getKeyDown(tw::Key::P) ||
         Input::getPadButtonDown(tw::PadButton::Start) || Input::getPadButtonDown(tw::PadButton::Back);
}

}  // namespace

void ButtonController::setBool(tw::Animator* animator, const char* name, bool value) {
  if (animator) animator->setBool(name, value);
}

void ButtonController::showScoreCanvasPopup() {
  setBool(mScoreCanavsPopupAnimator.get(), kScoreCanvasShow, true);
  if (pauseButton) pauseButton->interactable = true;
}

void ButtonController::hideScoreCanvasPopup() {
  setBool(mScoreCanavsPopupAnimator.get(), kScoreCanvasShow, false);
  if (pauseButton) pauseButton->interactable = false;
}

void ButtonController::showRevivePopup() {
  hidePausePopup();
  setBool(mRevivePopupAnimator.get(), kReviveShow, true);
}

void ButtonController::hideRevivePopup() { setBool(mRevivePopupAnimator.get(), kReviveShow, false); }

void ButtonController::showGameoverPopup() {
  hideScoreCanvasPopup();
  setBool(mGameoverPopupAnimator.get(), kGameoverShow, true);
}

void ButtonController::hideGameoverPopup() {
  setBool(mGameoverPopupAnimator.get(), kGameoverShow, false);
  if (LevelManager* level = mLevelManager.get())
    if (GameOverPopupController* popup = level->mGameOverPopupController.get()) popup->updateGameoverPopup(0, 0);
}

void ButtonController::showPausePopup() { setBool(mPausePopupAnimator.get(), kPauseShow, true); }

void ButtonController::hidePausePopup() { setBool(mPausePopupAnimator.get(), kPauseShow, false); }

bool ButtonController::isPausePopupShown() const {
  return mPausePopupAnimator && mPausePopupAnimator->getBool(kPauseShow);
}
bool ButtonController::isRevivePopupShown() const {
  return mRevivePopupAnimator && mRevivePopupAnimator->getBool(kReviveShow);
}
bool ButtonController::isGameoverPopupShown() const {
  return mGameoverPopupAnimator && mGameoverPopupAnimator->getBool(kGameoverShow);
}

void ButtonController::showCandyMultiplier(int multiplier) {
  ++boostsInForce_;
  setBool(mScoreCanavsPopupAnimator.get(), kCandyMultiplierShow, true);
  if (candyMultiplierText) candyMultiplierText->text = std::to_string(multiplier);
}

void ButtonController::hideCandyMultiplier() {
  // Each boost runs its own timer: the end of an earlier one leaves the badge up while a later
  // boost is still in force.
  if (boostsInForce_ > 0) --boostsInForce_;
  if (boostsInForce_ == 0) setBool(mScoreCanavsPopupAnimator.get(), kCandyMultiplierShow, false);
}

bool ButtonController::overlayIdle() const {
  const tw::Animator* overlay = mOverlayTextPopupAnimator.get();
  return overlay && overlay->isInState(kOverlayIdle, 0);
}

bool ButtonController::displayAchievement(const std::string& title, const std::string& description) {
  if (!overlayIdle()) return false;
  if (titleAchievement) titleAchievement->text = title;
  if (descriptionAchievement) descriptionAchievement->text = description;
  mOverlayTextPopupAnimator->play(kOverlayBackground);
  mOverlayTextPopupAnimator->play(kAchievementText);
  if (achievementAchievedAudioSource) achievementAchievedAudioSource->play();
  tw::Log::info("Display achievement ", true);
  return true;
}

void ButtonController::showHighScore() {
  if (!overlayIdle()) return;  // dropped, not queued
  mOverlayTextPopupAnimator->play(kOverlayBackground);
  mOverlayTextPopupAnimator->play(kHighscoreText);
  if (achievementAchievedAudioSource) achievementAchievedAudioSource->play();
}

void ButtonController::playClick() { tarnwick::playClick(); }

void ButtonController::onPauseButtonClicked() {
  if (currentState() == STATE::RUNNING && !leavingScene_) {
    showPausePopup();
    if (LevelManager* level = mLevelManager.get()) level->onPauseGame();
  }
  playClick();
}

void ButtonController::onPauseMenuNoButtonClicked() {
  // Once: a second tap while the popup fades out would restart the countdown.
  if (isPausePopupShown()) {
    hidePausePopup();
    if (mPausePopupAnimator) mPausePopupAnimator->play(kPauseCounterState);
  }
  playClick();
}

void ButtonController::onPauseMenuYesButtonClicked() {
  if (isPausePopupShown()) {
    hidePausePopup();
    loadScene(kMenuScene, true);
  }
  playClick();
}

void ButtonController::onReviveWithCandyClicked() {
  if (LevelManager* level = mLevelManager.get())
    if (RevivePopupController* popup = level->mRevivePopupController.get()) popup->onReviveWithCandyClicked();
  playClick();
}

void ButtonController::onRevieWatchAdsClicked() {
  if (LevelManager* level = mLevelManager.get())
    if (RevivePopupController* popup = level->mRevivePopupController.get()) popup->onWatchAdsClicked();
  playClick();
}

void ButtonController::onGameOverWatchVideoAdsClicked() {
  if (LevelManager* level = mLevelManager.get())
    if (GameOverPopupController* popup = level->mGameOverPopupController.get()) popup->onWatchAdsClicked();
  playClick();
  analytics::send(analytics::kGameOverWatchAdsMultiplier);
}

void ButtonController::onRunGameClicked() {
  loadScene(kGameScene, false);
  playClick();
}

void ButtonController::onHomeButtonClicked() {
  loadScene(kMenuScene, true);
  playClick();
}

void ButtonController::onLeaderBoardButtonClciked() {
  if (GameManager* gm = GameManager::instance.get(); gm && gm->mLeaderBoardManager) gm->mLeaderBoardManager->showLeaderboard();
  playClick();
}

void ButtonController::onShareButtonClicked() {
  shareScreenshot();
  playClick();
  analytics::send(analytics::kShare);
}

void ButtonController::loadScene(int index, bool backToMenu) {
  // A scene load acts once: a second tap on play again or home while the first load is under
  // way would load twice.
  if (leavingScene_) return;
  GameManager* gm = GameManager::instance.get();
  if (!gm || !gm->mSceneLaoder) return;
  leavingScene_ = true;
  if (!backToMenu) {
    gm->mSceneLaoder->loadScene(index);  // the new run starts when its scene starts
    return;
  }
  gm->mSceneLaoder->loadScene(index, [](tw::Scene&) {
    tw::Time::setTimeScale(1.0f);
    if (GameManager* g = GameManager::instance.get()) g->mCurrentGameState = STATE::MAIN_MENU;
  });
}

void ButtonController::shareScreenshot() {
  // The capture waits for the frame to be drawn whole; what was on screen at the tap is shared.
  atEndOfFrame([] {
    GameManager* gm = GameManager::instance.get();
    const std::string url = gm ? gm->androidAppUrl : std::string();
    const std::string path = tw::Paths::cachePath(kShareFileName);
    tw::ShareContent content;
    content.subject = kShareSubject;
    content.text = std::string(kShareText) + url;
    // Only a picture that was written goes along; a failed capture (no frame, full disk) would
    // otherwise attach an old file or none at all.
    if (tw::Screenshot::capture(path)) content.files.push_back(path);
    // The sheet answers later; the answer only logs, so it needs nothing of this scene.
    tw::ShareSheet::shared().share(content, [](tw::ShareResult result, const std::string& app) {
      tw::Log::info("Share result: ", tw::toString(result), ", selected app: ", app);
    });
  });
}

void ButtonController::update() {
  // Escape, P, back and Start: pause a run; on the pause popup, continue; on the game-over
  // popup, Escape and back go home.
  if (!pauseKeyPressed() || leavingScene_) return;
  if (const CrashReplay* replay = mLevelManager ? mLevelManager->gameObject().getComponent<CrashReplay>() : nullptr;
      replay && replay->holdsKeys())
    return;  // the key ends the replay, nothing else
  const STATE state = currentState();
  if (state == STATE::RUNNING) {
    onPauseButtonClicked();
  } else if (state == STATE::PAUSED && isPausePopupShown()) {
    onPauseMenuNoButtonClicked();
  } else if (state == STATE::GAME_OVER && isGameoverPopupShown() &&
             (tw::Input::getKeyDown(tw::Key::Escape) || tw::Input::getPadButtonDown(tw::PadButton::Back))) {
    onHomeButtonClicked();  // back leaves; P and Start have nothing to pause here
  }
}

void ButtonController::onApplicationPause(bool /*paused*/) {
  // The resume countdown runs in real time: left running, it would resume the run while the app
  // is away. It stops, and the pause popup asks again.
  if (currentState() == STATE::PAUSED && mPausePopupAnimator &&
      mPausePopupAnimator->isInState(kPauseCounterState, tw::Popup::kOneShotLayer)) {
    mPausePopupAnimator->play("idle", tw::Popup::kOneShotLayer);
    showPausePopup();
    return;
  }
  // Both ways: on the way back the state is PAUSED already and the player resumes by the popup.
  if (currentState() != STATE::RUNNING) return;
  if (LevelManager* level = mLevelManager.get()) level->onPauseGame();
  showPausePopup();
}

}  // namespace tarnwick
