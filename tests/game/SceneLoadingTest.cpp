#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameHarness.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "src/autopilot/Autopilot.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"
#include "src/game/SceneLoadManager.h"
#include "src/scenes/GameSetup.h"
#include "src/scenes/MainMenuScene.h"

using namespace tarnwick;
using tarnwick::testing::GameHarness;

namespace {

// The app as it opens: the game registered, the menu loaded, its first frame run.
struct App {
  GameHarness h;
  App() {
    h.registerGame();
    h.loadScene(0);
    h.step();
  }
  SceneLoadManager& loader() { return *GameManager::instance->mSceneLaoder; }
  int scene() { return h.engine().scenes().activeBuildIndex(); }
  LevelManager* level() {
    tw::GameObject* cam = tw::GameObject::findWithTag("MainCamera");
    return cam ? cam->getComponent<LevelManager>() : nullptr;
  }
  // Frames until the loader has nothing on its way (real time, so also at time scale 0).
  void settle() { h.stepUntil([&] { return !loader().isLoading(); }, 120); }
};

TEST(SceneLoading, TheLoaderMakesTheGameManagerBeforeTheSceneWakes) {
  App app;
  GameManager* gm = GameManager::instance.get();
  ASSERT_NE(gm, nullptr);
  EXPECT_TRUE(gm->mSceneLaoder);
  EXPECT_TRUE(gm->mAudioManager);
  EXPECT_TRUE(gm->mPauseAudioManager);
  EXPECT_EQ(app.scene(), 0);
  // Every scene change keeps the one persistent object; the game scene's loader finds it.
  app.loader().loadScene(1);
  app.settle();
  app.loader().loadScene(0);
  app.settle();
  EXPECT_EQ(GameManager::instance.get(), gm);
  EXPECT_EQ(gm->getNumberTimesAppLaunched(), 1);
}

TEST(SceneLoading, CoversAtOnceLoadsAfterAPauseInRealTimeAndUncoversInTheNewScene) {
  App app;
  tw::Animator* menuOverlay = app.loader().transitionAnimator();
  ASSERT_NE(menuOverlay, nullptr);
  app.loader().loadScene(1);
  app.h.step();
  EXPECT_EQ(menuOverlay->currentStateName(), "scene_transition_unload");
  // Nothing loads before 0.3 s, paused game clock or not.
  tw::Time::setTimeScale(0.0f);
  app.h.advance(SceneLoadManager::kCoverSeconds - 0.05f);
  EXPECT_EQ(app.scene(), 0);
  app.settle();
  EXPECT_EQ(app.scene(), 1);
  tw::Animator* gameOverlay = app.loader().transitionAnimator();
  ASSERT_NE(gameOverlay, nullptr);
  EXPECT_NE(gameOverlay, menuOverlay);
  EXPECT_EQ(gameOverlay->currentStateName(), "scene_transition_load");
  EXPECT_TRUE(gameOverlay->hasState("scene_flash"));
  tw::Time::setTimeScale(1.0f);
}

TEST(SceneLoading, QuittingFromAPausedRunReachesTheMenuRunning) {
  App app;
  app.loader().loadScene(1);
  app.settle();
  GameManager& gm = *GameManager::instance;
  gm.mCurrentGameState = STATE::PAUSED;
  tw::Time::setTimeScale(0.0f);
  // The home / quit completion of the run's popups.
  app.loader().loadScene(0, [](tw::Scene&) {
    tw::Time::setTimeScale(1.0f);
    GameManager::instance->mCurrentGameState = STATE::MAIN_MENU;
  });
  app.settle();
  EXPECT_EQ(app.scene(), 0);
  EXPECT_EQ(tw::Time::timeScale(), 1.0f);
  EXPECT_EQ(gm.mCurrentGameState, STATE::MAIN_MENU);
  EXPECT_NE(liveMainMenu(), nullptr);
}

TEST(SceneLoading, PlayAgainGivesAFreshRun) {
  App app;
  GameManager::instance->setTutorialShown(30);  // no tutorial freeze in the way
  app.loader().loadScene(1);
  app.settle();
  app.h.runFor(8.0f);
  LevelManager* first = app.level();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GameManager::instance->mCurrentGameState, STATE::RUNNING);
  tw::Ref<LevelManager> old(first);
  app.loader().loadScene(1);
  app.settle();
  app.h.step();
  EXPECT_FALSE(old);  // the old run went with its scene
  ASSERT_NE(app.level(), nullptr);
  EXPECT_EQ(app.level()->getGameStat().score, 0);
  EXPECT_EQ(GameManager::instance->mCurrentGameState, STATE::GAME_START_SEQUENCE);
}

TEST(SceneLoading, EachCompletionRunsOnceAndOnlyTheLatestRequestCounts) {
  App app;
  std::vector<std::string> ran;
  auto note = [&](std::string what) { return [&ran, what](tw::Scene& s) { ran.push_back(what + "@" + std::to_string(s.buildIndex())); }; };

  app.loader().loadScene(1, note("first"));
  app.settle();
  EXPECT_EQ(ran, (std::vector<std::string>{"first@1"}));

  // Two taps in quick succession (play again, then home): one load, to the second target, and
  // only the second completion runs.
  app.loader().loadScene(1, note("again"));
  app.h.step(3);
  app.loader().loadScene(0, note("home"));
  app.settle();
  EXPECT_EQ(app.scene(), 0);
  EXPECT_EQ(ran, (std::vector<std::string>{"first@1", "home@0"}));

  // Loads without a completion, and a scene loaded by someone else, run none of the old ones.
  app.loader().loadScene(1);
  app.settle();
  app.h.loadScene(0);
  app.h.step();
  EXPECT_EQ(ran.size(), 2u);
}

TEST(SceneLoading, ACompletionMayAskForTheNextLoadAndTheScreenStaysCovered) {
  App app;
  app.loader().loadScene(1, [&](tw::Scene&) { app.loader().loadScene(0); });
  app.h.stepUntil([&] { return app.scene() == 1; }, 120);
  EXPECT_TRUE(app.loader().isLoading());
  EXPECT_EQ(app.loader().transitionAnimator()->currentStateName(), "scene_transition_unload");
  app.settle();
  EXPECT_EQ(app.scene(), 0);
  EXPECT_EQ(app.loader().transitionAnimator()->currentStateName(), "scene_transition_load");
}

TEST(SceneLoading, AnUnknownSceneIsRefusedWithoutCoveringTheScreen) {
  App app;
  app.h.log().clear();
  app.loader().loadScene(7, [](tw::Scene&) { FAIL() << "no scene 7"; });
  app.h.step();
  EXPECT_FALSE(app.loader().isLoading());
  EXPECT_EQ(app.loader().transitionAnimator()->currentStateName(), "scene_hidden");
  EXPECT_TRUE(app.h.log().contains("SceneLoadManager: no scene with build index 7"));
  // and the next real request still works
  app.loader().loadScene(1);
  app.settle();
  EXPECT_EQ(app.scene(), 1);
}

TEST(SceneLoading, TheCoverTakesEveryTouchWhileItShows) {
  App app;
  tw::GameObject* go = tw::GameObject::find(kMenuRunButton);
  ASSERT_NE(go, nullptr);
  tw::Button* run = go->getComponent<tw::Button>();
  const glm::vec2 at = *tw::UiSystem::screenCentre(*run);
  app.h.advance(0.5f);
  EXPECT_EQ(tw::UiSystem::hitTest(at), run);
  app.loader().loadScene(1);
  app.h.advance(0.2f);
  EXPECT_NE(tw::UiSystem::hitTest(at), run);  // the cover is over it
}

// The app's default start: the bot taps the menu's run button (a touch at its place on the
// screen) and plays the run that loads.
TEST(SceneLoading, TheAutopilotTapsFromTheMenuIntoARun) {
  App app;
  tw::GameObject::create("autopilot")->addComponent<Autopilot>();
  app.h.log().clear();
  ASSERT_TRUE(app.h.stepUntil([&] { return app.scene() == 1; }, 5 * 60));
  EXPECT_TRUE(app.h.log().contains("Autopilot: tap run_button"));
  EXPECT_TRUE(app.h.log().contains("Load scene 1"));
  // Played, by a fresh bot of the game scene.
  tw::GameObject::create("autopilot")->addComponent<Autopilot>();
  app.h.runFor(20.0f);
  EXPECT_EQ(GameManager::instance->mCurrentGameState, STATE::RUNNING);
  EXPECT_GT(app.level()->getGameStat().score, 20);
}

}  // namespace
