// The ghost drawn through the real window loop under SDL's offscreen driver, written as a PNG to
// look at: the second attempt at a day's run, raced by the first. The bot played the first; in
// the second the child swipes into the left lane while the ghost keeps the middle, so it runs
// beside the child. Skips when no GL ES context can be made on this machine.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/GameHarness.h"
#include "support/WindowShot.h"
#include "engine/core/GameObject.h"
#include "engine/platform/CommandLine.h"
#include "engine/ui/UiSystem.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"
#include "src/game/daily/DailyDate.h"
#include "src/game/daily/Ghost.h"
#include "src/player/CharacterBasicController.h"
#include "src/player/CharacterSpawnController.h"
#include "src/scenes/GameScene.h"
#include "src/scenes/GameSetup.h"

using namespace tarnwick;
using tarnwick::testing::GameHarness;

namespace {

LevelManager* level() { return tw::GameObject::findWithTag("MainCamera")->getComponent<LevelManager>(); }
bool running() { return GameManager::instance->mCurrentGameState == STATE::RUNNING; }

TEST(GhostScreens, ASecondDailyAttemptWithTheGhostBeside) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const GameSceneOptions saved = gameSceneOptions();
  gameSceneOptions() = GameSceneOptions{};
  GameHarness h{5};
  h.store().setInt("tutorial_shown", 30);
  tw::LaunchOptions options = h.launchOptions();
  options.daily = DailyDate::parse("2026-12-24");
  registerGame(h.engine(), options);

  // The first attempt: straight on for a while, then a crash that ends it.
  h.loadScene(1);
  ASSERT_TRUE(h.stepUntil(running, 60 * 10));
  for (int i = 0; i < 60 * 6; ++i) {
    level()->mCharacterSpawnController->getCharacterBasicController()->characterCurrentPower =
        CharacterBasicController::POWER::HAMMER;
    h.step();
  }
  level()->getGameStat().hasRevived = true;
  level()->onGameOver();
  h.advance(1.5f);

  // The second: one swipe to the left as it starts running.
  h.loadScene(1);
  ASSERT_TRUE(h.stepUntil(running, 60 * 10));
  auto* ghost = level()->gameObject().getComponent<DailyGhost>();
  ASSERT_TRUE(ghost && ghost->runner());
  level()->mCharacterSpawnController->getCharacterBasicController()->onSwipeLeft();
  const char* at = std::getenv("TW_GHOST_SHOT_AT");  // run seconds, for trying other moments
  h.advance(at ? std::strtof(at, nullptr) : 0.9f);

  const bool drawn = tw::test::drawToPng(h.engine(), "tarnwick_daily_ghost.png", tw::test::frames(2));
  gameSceneOptions() = saved;
  if (!drawn) GTEST_SKIP() << "no OpenGL ES context under the offscreen video driver";
  EXPECT_TRUE(ghost->runner()->visible());
}

}  // namespace
