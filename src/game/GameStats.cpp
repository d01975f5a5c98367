#include "src/game/GameStats.h"

#include "src/game/GameManager.h"

namespace tarnwick {

void GameStats::updateCandyCount(int32_t incrementBy) {
  if (GameManager* gm = GameManager::instance.get()) gm->updateTotalCandyCount(incrementBy);
  candyCount += incrementBy;
}

}  // namespace tarnwick
