// A daily run drawn through the real window loop under SDL's offscreen driver, written as PNGs to
// look at: the HUD naming the day, and the game-over card with the day's best. Skips when no GL ES
// context can be made on this machine.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/GameHarness.h"
#include "support/WindowShot.h"
#include "engine/core/GameObject.h"
#include "engine/platform/CommandLine.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "src/game/GameManager.h"
#include "src/game/GameOverPopupController.h"
#include "src/game/LevelManager.h"
#include "src/game/daily/DailyRecords.h"
#include "src/game/daily/DailyRun.h"
#include "src/scenes/GameSetup.h"
#include "src/ui/ButtonController.h"

using namespace tarnwick;
using tarnwick::testing::GameHarness;

namespace {

// The daily run of 2026-12-24 with a best of 500 kept; setup puts it in a state, then `frames`
// frames are drawn. Null when no window could be drawn.
bool shoot(const std::string& file, int frames, const std::function<void(GameHarness&, LevelManager&)>& setup) {
  GameHarness h;
  h.store().setInt("tutorial_shown", 30);
  h.registerGame();
  const DailyDate day = *DailyDate::parse("2026-12-24");
  DailyRecords().offerAttempt(day, 500, "");
  h.gameManager().dailyRunDate = day;
  const GameSceneOptions saved = gameSceneOptions();
  gameSceneOptions() = GameSceneOptions{true, true, false};
  h.loadScene(1);
  h.advance(1.0f);
  LevelManager& level = *tw::GameObject::findWithTag("MainCamera")->getComponent<LevelManager>();
  EXPECT_NE(DailyRun::active(), nullptr);
  setup(h, level);
  const bool drawn = tw::test::drawToPng(h.engine(), file, tw::test::frames(frames));
  gameSceneOptions() = saved;
  return drawn;
}

TEST(DailyRunScreens, Screenshots) {
  const bool drawn = shoot("tarnwick_daily_hud.png", 60, [](GameHarness&, LevelManager&) {});
  if (!drawn) GTEST_SKIP() << "no OpenGL ES context under the offscreen video driver";
  shoot("tarnwick_daily_gameover.png", 150, [](GameHarness& h, LevelManager& level) {
    level.onGameOver();
    level.mButtonController->hideRevivePopup();
    h.advance(0.5f);
    level.getGameStat().hasRevived = true;
    level.onGameOver();
    h.advance(1.1f);
    // The run's score (a few metres) is below the kept 500: the card names the day's best.
    ASSERT_TRUE(level.mGameOverPopupController->newBestText);
    EXPECT_EQ(level.mGameOverPopupController->newBestText->text, "Day's best 500");
  });
}

}  // namespace
