#pragma once
// The hub of a run, on the main camera object of the game scene: starts the run, owns the run
// record, turns distance into score, books candies and streak bonuses, ends the run on a fatal
// hit, offers the one revive, and lets the music's pitch follow the speed.

#include <climits>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "src/game/GameStats.h"

namespace tw {
class AudioSource;
}

namespace tarnwick {

// Components of the run built by their own subsystems; a reference stays empty until its
// component exists, and a step that needs a missing one is skipped.
class GameStartController;
class ObstracleController;
class ButtonController;
class ScoreController;
class CharacterSpawnController;
class CharacterBasicController;
class GameDifficultyController;
class AchievementController;
class RevivePopupController;
class GameOverPopupController;
class DailyRun;

class LevelManager : public tw::Component {
 public:
  static constexpr float kPitchUpdateInterval = 1.0f;   // game s between music pitch updates
  static constexpr int kHighScoreBannerMinimum = 500;   // the banner needs a score above this
  static constexpr float kReviveClearRadius = 50.0f;    // units around the character
  static constexpr float kReviveSlowMotion = 1.2f;      // game s at half speed after a revive
  static constexpr float kReviveCountdownDelay = 0.3f;   // game s from the crash to the countdown
  static constexpr float kGameOverDelayAfterRevive = 1.0f;     // game s: second crash to popup
  static constexpr float kGameOverDelayAfterCountdown = 1.3f;  // game s: countdown end to popup
  static constexpr float kBonusTextAboveHead = 0.45f;         // units from the top of the child

  tw::Ref<GameStartController> mGameStartController;
  tw::Ref<ObstracleController> mObstracleController;
  tw::Ref<ButtonController> mButtonController;
  tw::Ref<ScoreController> mScoreController;
  tw::Ref<CharacterSpawnController> mCharacterSpawnController;
  tw::Ref<GameDifficultyController> mGameDifficultyController;
  tw::Ref<AchievementController> mAchievementController;
  tw::Ref<RevivePopupController> mRevivePopupController;
  tw::Ref<GameOverPopupController> mGameOverPopupController;
  // Always in the game scene; a daily run when it names a day (DailyRun::isDaily).
  tw::Ref<DailyRun> mDailyRun;
  float distanceToScoreFactor = 0.5f;             // score points per unit of distance
  tw::Ref<tw::GameObject> mObstracleTransform;    // parent of every live obstacle and power-up
  tw::Ref<tw::GameObject> mEffectTransform;       // parent of hammer-smash effects
  int consecutiveCandyCollectToShowEffectCount = 8;
  float timeToCheckForConsecutiveCandyCollect = 2.0f;  // s: length of the streak window
  std::string consecutiveCandyCollectBonusPrefab;      // template carrying CandyBonusBubbleText
  int bonusOnConsecutiveCandyCollect = 5;
  tw::Ref<tw::GameObject> effectTransform;        // parent of the floating bonus texts
  tw::Ref<tw::AudioSource> candyCollectAudioSource;
  tw::Ref<tw::AudioSource> candyBonusAudioSource;
  tw::Ref<tw::AudioSource> reviveGameAudioSource;
  tw::Ref<tw::AudioSource> gameoverCharacterHitAudio;
  tw::Ref<tw::AudioSource> backGroundMusicAudioSource;

  // Tools and tests may skip the start sequence: the character is released at once and the run
  // goes straight to RUNNING.
  bool skipStartSequence = false;

  void onStartGame();
  void onReviveGame();
  void onPauseGame();
  void onResumeGame();
  void onGameOver();
  void onNewCandyAcquired(tw::GameObject* candy);
  void showCandyBonusTextBubbleEfect(const glm::vec3& pos, int count);
  // Where a streak's "+N" shows: over the child's head (at the candy without a child).
  static glm::vec3 bonusTextPosition(const glm::vec3& candy, const CharacterBasicController* character);
  void onCharacterDistanceChange(float distance);
  void resetData();
  // The current run record; without one, a fresh zeroed record that is not kept.
  GameStats& getGameStat();
  bool hasGameStat() const { return mCurrentGameStat != nullptr; }
  // Whether this run's score has beaten the stored best at some point.
  bool isNewBestThisRun() const { return newBestThisRun_; }

  void start() override;
  void update() override;

 private:
  CharacterBasicController* liveCharacter() const;
  DailyRun* dailyRun() const;
  void gameOverPath();
  void onStartSequenceComplete();

  static constexpr int kNoScoreReported = INT_MIN;

  float lastPitchUpdateTime = 0.0f;
  int lastReportedScore_ = kNoScoreReported;  // the score last offered as a best
  bool newBestThisRun_ = false;
  bool reviveUsed_ = false;     // revived in this run, slow motion over or not
  bool gameOverShown_ = false;  // the game-over path ran: once per run
  std::unique_ptr<GameStats> mCurrentGameStat;
  GameStats scratchStat_;
};

}  // namespace tarnwick
