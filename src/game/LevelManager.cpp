#include "src/game/LevelManager.h"
#include "src/game/daily/DailyRun.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/CharacterController.h"
#include "engine/services/CameraShaker.h"
#include "engine/services/Haptics.h"
#include "src/achievements/AchievementController.h"
#include "src/game/GameDifficultyController.h"
#include "src/game/GameManager.h"
#include "src/game/GameOverPopupController.h"
#include "src/game/GameStartController.h"
#include "src/game/RevivePopupController.h"
#include "src/game/ScoreController.h"
#include "src/player/CharacterBasicController.h"
#include "src/player/CharacterSpawnController.h"
#include "src/services/AnalyticsEvents.h"
#include "src/services/LeaderBoardManager.h"
#include "src/shop/InsterstialAdsManager.h"
#include "src/track/CandyBonusBubbleText.h"
#include "src/ui/ButtonController.h"

namespace tarnwick {

namespace {

void setState(STATE s) {
  if (GameManager* gm = GameManager::instance.get()) gm->mCurrentGameState = s;
}

bool isRunning() {
  GameManager* gm = GameManager::instance.get();
  return gm && gm->mCurrentGameState == STATE::RUNNING;
}

// The streak goal, granted once by its identifier.
constexpr const char* kCandyBlastAchievement = "candy_blast";

STATE currentState() {
  const GameManager* gm = GameManager::instance.get();
  return gm ? gm->mCurrentGameState : STATE::MAIN_MENU;
}

}  // namespace

CharacterBasicController* LevelManager::liveCharacter() const {
  CharacterSpawnController* spawn = mCharacterSpawnController.get();
  return spawn ? spawn->getCharacterBasicController() : nullptr;
}

void LevelManager::start() {
  onStartGame();
  lastPitchUpdateTime = tw::Time::time();
  analytics::send(analytics::kGameStart);
}

void LevelManager::update() {
  // The music follows the speed, at most once per second of game time.
  const float now = tw::Time::time();
  if (now - lastPitchUpdateTime <= kPitchUpdateInterval) return;
  lastPitchUpdateTime = now;
  tw::AudioSource* music = backGroundMusicAudioSource.get();
  if (!music) return;
  if (CharacterBasicController* c = liveCharacter()) {
    // Stays at 1 up to about 8.1 units/s, reaches 1.25 at 11.
    const float v = c->getCurrentVelocity();
    music->pitch = std::clamp(tw::lerp(0.3f, 1.25f, v / 11.0f), 1.0f, 1.25f);
  }
  tw::Log::info("Update pitch : ", music->pitch);
}

void LevelManager::onStartGame() {
  // A run starts at normal speed even when the last one was left inside a revive's slow motion,
  // whose timer died with its scene.
  tw::Time::setTimeScale(1.0f);
  resetData();
  if (CharacterSpawnController* spawn = mCharacterSpawnController.get()) spawn->getNewCharacterInstance();
  setState(STATE::GAME_START_SEQUENCE);
  if (skipStartSequence) {
    // Released at once, as the start sequence would at its end.
    if (CharacterBasicController* c = liveCharacter()) c->DoMoveCharacter(true);
    onStartSequenceComplete();
  } else if (GameStartController* sequence = mGameStartController.get()) {
    sequence->showGameStartSequence([this] { onStartSequenceComplete(); });
  }
  tw::Log::info("Start game");
}

void LevelManager::onStartSequenceComplete() {
  setState(STATE::RUNNING);
  if (ButtonController* buttons = mButtonController.get()) buttons->showScoreCanvasPopup();
}

void LevelManager::onPauseGame() {
  setState(STATE::PAUSED);
  tw::Time::setTimeScale(0.0f);
}

void LevelManager::onResumeGame() {
  setState(STATE::RUNNING);
  tw::Time::setTimeScale(1.0f);
}

void LevelManager::resetData() {
  mCurrentGameStat = std::make_unique<GameStats>();
  lastReportedScore_ = kNoScoreReported;
  newBestThisRun_ = false;
  reviveUsed_ = false;
  gameOverShown_ = false;
  if (GameDifficultyController* d = mGameDifficultyController.get()) d->resetData();
}

GameStats& LevelManager::getGameStat() {
  if (mCurrentGameStat) return *mCurrentGameStat;
  scratchStat_ = GameStats{};
  return scratchStat_;
}

void LevelManager::onCharacterDistanceChange(float distance) {
  GameStats& record = getGameStat();
  // With the values from before this change; goals are only earned while the run is on.
  if (AchievementController* goals = mAchievementController.get(); goals && isRunning())
    goals->checkForAchievements(record.score, record.candyCount);
  // Halves round to even: 1.5 -> 2, 2.5 -> 2.
  const int score = tw::roundToInt(distanceToScoreFactor * distance);
  if (ScoreController* texts = mScoreController.get()) texts->updateScoreText(score);
  // An unchanged score cannot beat the best it was checked against last frame, so the store is
  // asked again only when the score moves: most frames it does not, and a read costs a query.
  GameManager* gm = GameManager::instance.get();
  bool newBest = false;
  // A daily run's score belongs to the day's records, kept when the run ends.
  if (gm && !dailyRun() && score != lastReportedScore_) {
    newBest = gm->setHighScore(score);
    lastReportedScore_ = score;
    if (newBest) newBestThisRun_ = true;
  }
  if (score > kHighScoreBannerMinimum && newBest && !record.hasShownHighScore) {
    if (ButtonController* buttons = mButtonController.get()) buttons->showHighScore();
    // Set even when the banner could not show because another overlay was up.
    record.hasShownHighScore = true;
  }
  if (mCurrentGameStat) mCurrentGameStat->score = score;
}

void LevelManager::onNewCandyAcquired(tw::GameObject* candy) {
  tw::Ref<tw::GameObject> candyRef(candy);
  GameStats& record = getGameStat();
  if (AchievementController* goals = mAchievementController.get(); goals && isRunning())
    goals->checkForAchievements(record.score, record.candyCount);
  CharacterBasicController* character = liveCharacter();
  const float now = tw::Time::time();

  // The streak counts from the pickup that opened it; pickups inside the window do not move it.
  if (now - record.lastCandyCollectTime < timeToCheckForConsecutiveCandyCollect) {
    record.consecutiveCandyCollectCount += 1;
    if (record.consecutiveCandyCollectCount >= consecutiveCandyCollectToShowEffectCount) {
      if (character) character->showConsecutiveCandyCollectEffect();
      if (candyRef) showCandyBonusTextBubbleEfect(bonusTextPosition(candyRef->transform().position(), character),
                                                  bonusOnConsecutiveCandyCollect);
      record.updateCandyCount(bonusOnConsecutiveCandyCollect);
      if (ScoreController* texts = mScoreController.get()) texts->updateCandyCountText(record.candyCount);
      if (candyBonusAudioSource) candyBonusAudioSource->play();
      // A list without the streak goal simply has nothing to grant here.
      if (AchievementController* goals = mAchievementController.get())
        if (auto blast = goals->getAchievementByID(kCandyBlastAchievement); blast && !blast->hasAchieved)
          goals->showAchievement(blast);
      record.lastCandyCollectTime = tw::Time::time();
      record.consecutiveCandyCollectCount = 0;
    }
  } else {
    record.lastCandyCollectTime = now;
    record.consecutiveCandyCollectCount = 0;
  }

  if (character) character->showCandyCollectEffect();
  if (mCurrentGameStat) mCurrentGameStat->updateCandyCount(1);
  if (character) character->onCandyAcquired();
  if (tw::AudioSource* s = candyCollectAudioSource.get(); s && !s->isPlaying()) s->play();
  if (ScoreController* texts = mScoreController.get()) texts->updateCandyCountText(record.candyCount);
  if (candyRef && !candyRef->isGoingAway()) tw::GameObject::destroy(candyRef.get());
}

glm::vec3 LevelManager::bonusTextPosition(const glm::vec3& candy, const CharacterBasicController* character) {
  // At the candy it would sit behind the child's legs, or off to the side for a candy the magnet
  // pulled in: put it straight over his head, where the camera behind and above him sees it whole.
  if (!character || !character->mCharacterController) return candy;
  const tw::Bounds b = character->mCharacterController->bounds();
  return {b.center.x, std::max(candy.y, b.max().y + kBonusTextAboveHead), b.center.z};
}

void LevelManager::showCandyBonusTextBubbleEfect(const glm::vec3& pos, int count) {
  tw::Templates& templates = tw::Engine::instance().templates();
  if (consecutiveCandyCollectBonusPrefab.empty() || !templates.has(consecutiveCandyCollectBonusPrefab)) return;
  tw::Transform* parent = effectTransform ? &effectTransform->transform() : nullptr;
  tw::GameObject* bubble = templates.instantiate(consecutiveCandyCollectBonusPrefab, parent);
  if (!bubble) return;
  bubble->transform().setPosition(pos);
  if (auto* text = bubble->getComponent<CandyBonusBubbleText>()) text->updateBonusText(count);
}

void LevelManager::onGameOver() {
  setState(STATE::GAME_OVER);
  if (gameoverCharacterHitAudio) gameoverCharacterHitAudio->play();
  if (tw::CameraShaker* shaker = tw::CameraShaker::instance()) shaker->shakeOnce(4.0f, 4.0f, 0.1f, 0.3f);
  if (GameManager* gm = GameManager::instance.get(); gm && gm->getVibrationONOFF()) tw::Haptics::shared().vibrate();
  ButtonController* buttons = mButtonController.get();
  if (buttons) buttons->hideScoreCanvasPopup();
  // The record marks the revive as used only once its slow motion is over; a crash inside the
  // slow motion has had its revive all the same.
  if (getGameStat().hasRevived || reviveUsed_) {
    delayAction(kGameOverDelayAfterRevive, [this] { gameOverPath(); });
    return;
  }
  if (buttons) buttons->showRevivePopup();
  if (RevivePopupController* revive = mRevivePopupController.get()) {
    revive->openOffer();
    revive->actionProgressComplete = [this](bool revived) {
      if (revived) return;
      if (ButtonController* b = mButtonController.get()) b->hideRevivePopup();
      delayAction(kGameOverDelayAfterCountdown, [this] { gameOverPath(); });
    };
  }
  delayAction(kReviveCountdownDelay, [this] {
    // The player may have chosen already; the countdown then has nothing to count.
    if (currentState() != STATE::GAME_OVER) return;
    if (ButtonController* b = mButtonController.get())
      if (tw::Animator* popup = b->mRevivePopupAnimator.get()) popup->play(ButtonController::kReviveProgressState);
  });
}

// After a second crash, or when the revive countdown has run out: the game-over popup with the
// count-up, the best score to the leaderboard and an interstitial advert.
void LevelManager::gameOverPath() {
  // Delayed: by now the run may have been revived, or the popup opened by the other path.
  if (currentState() != STATE::GAME_OVER || gameOverShown_) return;
  gameOverShown_ = true;
  GameStats& record = getGameStat();
  if (ButtonController* buttons = mButtonController.get()) buttons->showGameoverPopup();
  DailyRun* daily = dailyRun();
  // The leaderboard ranks the normal high score, which a daily run leaves alone.
  if (GameManager* gm = GameManager::instance.get(); gm && gm->mLeaderBoardManager && !daily)
    gm->mLeaderBoardManager->updateHighscoreLeaderBoard(std::max(record.score, gm->getHighScore()));
  const bool newDayBest = daily && daily->offerFinishedAttempt(record.score);
  if (GameOverPopupController* popup = mGameOverPopupController.get()) {
    popup->updateGameoverPopup(record.score, record.candyCount);
    if (daily)
      popup->setDayBest(daily->dayBest(), newDayBest);
    else
      popup->setNewBest(newBestThisRun_ && record.score > 0);
  }
  if (InsterstialAdsManager* interstitial = InsterstialAdsManager::onSdkManagerObject()) interstitial->showInsterstialAds();
  tw::Log::info("Game over");
}

DailyRun* LevelManager::dailyRun() const {
  DailyRun* daily = mDailyRun.get();
  return daily && daily->isDaily() ? daily : nullptr;
}

void LevelManager::onReviveGame() {
  analytics::send(analytics::kGameRevived);
  if (reviveGameAudioSource) reviveGameAudioSource->play();
  if (ButtonController* buttons = mButtonController.get()) buttons->hideRevivePopup();
  reviveUsed_ = true;
  CharacterBasicController* character = liveCharacter();
  if (character) character->onRevivedGame();
  if (tw::GameObject* overlay = tw::GameObject::findWithTag("scene_loader"))
    if (auto* animator = overlay->getComponent<tw::Animator>()) animator->play("scene_flash");

  // Clear the road around the character, behind it too; the objects are hidden, not destroyed.
  if (character && mObstracleTransform) {
    const glm::vec3 at = character->transform().position();
    for (tw::Transform* child : mObstracleTransform->transform().children()) {
      tw::GameObject& o = child->gameObject();
      if (o.isGoingAway()) continue;
      if (glm::distance(at, child->position()) < kReviveClearRadius) {
        o.setActive(false);
        tw::Log::info("Deactivate ", o.name());
      }
    }
  }

  if (character) character->showRunAnimation();
  tw::Time::setTimeScale(0.5f);
  setState(STATE::RUNNING);
  delayAction(kReviveSlowMotion, [this] {
    tw::Time::setTimeScale(1.0f);
    // A crash inside the slow motion has put the panel away for the game-over popup.
    if (currentState() == STATE::RUNNING)
      if (ButtonController* buttons = mButtonController.get()) buttons->showScoreCanvasPopup();
    getGameStat().hasRevived = true;
  });
  tw::Log::info("Revive character");
}

}  // namespace tarnwick
