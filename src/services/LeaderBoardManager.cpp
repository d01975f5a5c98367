/*
 * Passes leaderboard requests to the service, which is looked up afresh in each method and may be
 * absent. Showing the screen goes through a sign-in when the player is signed out, and the screen
 * then opens from the callback; reporting a score gives up quietly instead.
 */
#include "src/services/LeaderBoardManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/services/LeaderboardService.h"
#include "src/game/GameManager.h"
#include "src/services/GameConfig.h"

namespace tarnwick {

namespace {

// A sign-in that answers while the child runs must not cover the road with a screen.
bool runInProgress() {
  GameManager* gm = GameManager::instance.get();
  // Without a GameManager there is no run to cover, so the screen may open.
  if (!gm) return false;
  return gm->mCurrentGameState == STATE::GAME_START_SEQUENCE || gm->mCurrentGameState == STATE::RUNNING;
}

}  // namespace

void LeaderBoardManager::showLeaderboard() {
  tw::LeaderboardService* service = tw::LeaderboardService::instance();
  if (!service) {
    tw::Log::warning("No leaderboard service; leaderboard not shown");
    return;
  }
  service->configure();
  service->setDebugLogging(true);
  service->activate();
  if (service->isSignedIn()) {
    showLeaderboardScreen();
  } else {
    // The callback holds a Ref and tests it, since the answer may come after this component has
    // gone.
    tw::Ref<LeaderBoardManager> self(this);
    service->signIn([self](bool success) {
      if (!success || !self) return;
      if (runInProgress()) {
        tw::Log::info("Signed in during a run; leaderboard not shown");
        return;
      }
      self->showLeaderboardScreen();
    });
  }
  // Logged for the request itself, so it also appears while a sign-in is still pending.
  tw::Log::info("Show leaderboard");
}

void LeaderBoardManager::showLeaderboardScreen() {
  tw::LeaderboardService* service = tw::LeaderboardService::instance();
  if (!service) return;
  if (!service->isSignedIn()) service->signIn(nullptr);
  service->showLeaderboards();
}

void LeaderBoardManager::updateHighscoreLeaderBoard(int32_t score) {
  tw::LeaderboardService* service = tw::LeaderboardService::instance();
  if (!service || !service->isSignedIn()) return;
  const std::string& id = GameConfig::shared().leaderboard_tarnwick;
  if (id.empty()) return;  // no identifier configured: nowhere to report to
  service->reportScore(static_cast<int64_t>(score), id, nullptr);
}

}  // namespace tarnwick
