// The achievement screen of the main menu drawn through the real window loop under SDL's
// offscreen driver and written as a PNG to look at. Skips when no GL ES context can be made.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/GameHarness.h"
#include "support/WindowShot.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Paths.h"
#include "engine/ui/UiSystem.h"
#include "src/achievements/AchievementCanvasController.h"
#include "src/achievements/AchievementToJSON.h"
#include "src/game/GameManager.h"
#include "src/scenes/GameScene.h"
#include "src/scenes/GameSetup.h"

using namespace tarnwick;
using tarnwick::testing::GameHarness;

namespace {

TEST(AchievementScreenshot, TheListWithThreeGoalsEarned) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  GameHarness h;
  h.registerGame();
  // A player some runs in: the three easiest goals earned, a best score and a best candy run.
  AchievementsArray stored = configuredAchievements().clone();
  for (const char* id : {"score_100", "candy_20", "score_250"})
    for (auto& item : stored.achievements)
      if (item->idAchievement == id) item->hasAchieved = true;
  AchievementToJSON().saveCurrentAchievementArrayToJSON(stored);
  h.store().setInt("highscore", 412);
  h.store().setInt("best_run_candy", 41);
  h.loadScene(0);
  h.step();
  tw::GameObject* popup = tw::GameObject::find("achievement_popup");
  ASSERT_NE(popup, nullptr);
  popup->getComponent<AchievementCanvasController>()->showAchievementCanvas();

  tw::LaunchOptions options = h.launchOptions();
  options.frames = 150;  // past the bar's 2 s fill
  options.width = 540;
  options.height = 960;
  if (!tw::test::drawToPng(h.engine(), "tarnwick_achievements.png", options))
    GTEST_SKIP() << "no OpenGL ES context under the offscreen video driver";
}

}  // namespace
