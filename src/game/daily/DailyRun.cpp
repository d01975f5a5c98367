/*
 * Turns the game scene into a daily run when GameManager holds a date, and does nothing to it
 * otherwise. On awake it reads the day's records, then hands one seeded stream to the obstacle
 * generator and the candy placement. At the end of the run the score and ghost are offered to the
 * same records, once.
 */
#include "src/game/daily/DailyRun.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "src/game/GameDifficultyController.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"
#include "src/game/daily/DailyRecords.h"
#include "src/track/CandyController.h"
#include "src/track/ObstracleController.h"

namespace tarnwick {

DailyRun* DailyRun::active() {
  tw::GameObject* cam = tw::GameObject::findWithTag("MainCamera");
  DailyRun* run = cam ? cam->getComponent<DailyRun>() : nullptr;
  return run && run->isDaily() ? run : nullptr;
}

std::string DailyRun::title() const { return date_ ? "Daily run " + date_->toString() : std::string(); }

void DailyRun::awake() {
  // The Loader, first in the scene, has made the persistent GameManager by now.
  GameManager* gm = GameManager::instance.get();
  if (!gm || !gm->dailyRunDate) return;
  date_ = *gm->dailyRunDate;
  trackRandom_ = std::make_shared<tw::RandomStream>(dailyTrackSeed(*date_));

  DailyRecords records;
  bestAtStart_ = dayBest_ = records.bestScore(*date_);
  ghostAtStart_ = records.ghost(*date_);

  if (LevelManager* level = mLevelManager.get()) {
    ObstracleController* generator = level->mObstracleController.get();
    GameDifficultyController* difficulty = level->mGameDifficultyController.get();
    if (generator) {
      // Both hold the same stream, not copies, so each draw by one moves the other's next number:
      // the order of draws is part of the day's track.
      generator->trackRandom = trackRandom_;
      generator->followLaidRoad = true;
      if (generator->mCandyController) generator->mCandyController->trackRandom = trackRandom_;
    }
    if (difficulty && generator) {
      difficulty->unlockByRoad = true;
      // The callback holds its own reference and tests it on each call, answering -1 once the
      // difficulty controller is gone. The pattern count is fixed here.
      tw::Ref<GameDifficultyController> ramp(difficulty);
      const int patterns =
          static_cast<int>(generator->mSerializedObstracleArrrayOFObstracleArray.mSerializedObstracleArray.size());
      generator->unlockedAtRoad = [ramp, patterns](float road) {
        return ramp ? ramp->unlockedAtRoad(road, patterns) : -1;
      };
    }
  }
  if (titleText) titleText->text = title();
  if (titleTag) titleTag->setActive(true);
  tw::Log::info("Daily run ", date_->toString(), " best ", bestAtStart_, ghostAtStart_ ? " with a ghost" : "");
}

bool DailyRun::offerFinishedAttempt(int score) {
  if (!date_ || offered_) return kept_;
  // Set before the write, so an offer that fails to store is not tried again.
  offered_ = true;
  const std::string ghost = recordedGhost ? recordedGhost() : std::string();
  kept_ = DailyRecords().offerAttempt(*date_, score, ghost);
  if (kept_) dayBest_ = score;
  return kept_;
}

}  // namespace tarnwick
