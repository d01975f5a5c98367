#include "src/game/GameStats.h"

#include "engine/math/MathUtil.h"
#include "engine/platform/KeyValueStore.h"
#include "src/game/GameManager.h"

namespace tarnwick {

void GameStats::updateCandyCount(int32_t incrementBy) {
  // Straight to the stored balance, so a run without GameManager (tests, tools) still pays.
  if (GameManager* gm = GameManager::instance.get()) {
    gm->updateTotalCandyCount(incrementBy);
  } else {
    tw::KeyValueStore& kv = tw::KeyValueStore::shared();
    kv.setInt("candy_count", tw::addSaturating(kv.getInt("candy_count", 0), incrementBy));
  }
  candyCount = tw::addSaturating(candyCount, incrementBy);
}

}  // namespace tarnwick
