// The run's UI drawn through the real window loop under SDL's offscreen driver, written as PNGs
// to look at: the score panel with the multiplier badge, a banner, and the pause, revive and
// game-over popups. Skips when no GL ES context can be made on this machine.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/GameHarness.h"
#include "support/WindowShot.h"
#include "engine/core/GameObject.h"
#include "engine/platform/CommandLine.h"
#include "engine/ui/UiSystem.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"
#include "src/scenes/GameSetup.h"
#include "src/ui/ButtonController.h"

using namespace tarnwick;
using tarnwick::testing::GameHarness;

namespace {

// Builds the game scene, lets setup put the UI in a state, and draws `frames` frames.
bool shoot(const std::string& file, int frames, const std::function<void(GameHarness&, LevelManager&)>& setup) {
  GameHarness h;
  h.store().setInt("tutorial_shown", 30);
  h.store().setInt("candy_count", 40);
  h.registerGame();
  const GameSceneOptions saved = gameSceneOptions();
  gameSceneOptions() = GameSceneOptions{true, true, false};
  h.loadScene(1);
  h.advance(1.0f);
  LevelManager& level = *tw::GameObject::findWithTag("MainCamera")->getComponent<LevelManager>();
  setup(h, level);
  const bool drawn = tw::test::drawToPng(h.engine(), file, tw::test::frames(frames));
  gameSceneOptions() = saved;
  return drawn;
}

TEST(RunPopupScreens, Screenshots) {
  const bool drawn = shoot("tarnwick_run_score_panel.png", 20, [](GameHarness&, LevelManager& level) {
    level.mButtonController->showCandyMultiplier(2);
  });
  if (!drawn) GTEST_SKIP() << "no OpenGL ES context under the offscreen video driver";
  shoot("tarnwick_run_banner.png", 30, [](GameHarness&, LevelManager& level) {
    level.mButtonController->displayAchievement("Sweet tooth", "Collect 100 candies in one run");
  });
  shoot("tarnwick_run_pause.png", 30, [](GameHarness&, LevelManager& level) {
    level.mButtonController->onPauseButtonClicked();
  });
  shoot("tarnwick_run_revive.png", 90, [](GameHarness&, LevelManager& level) { level.onGameOver(); });
  shoot("tarnwick_run_gameover.png", 150, [](GameHarness& h, LevelManager& level) {
    level.getGameStat().candyCount = 12;
    level.onGameOver();
    level.mButtonController->hideRevivePopup();
    h.advance(0.5f);
    level.getGameStat().hasRevived = true;
    level.onGameOver();
    h.advance(1.1f);
  });
}

}  // namespace
