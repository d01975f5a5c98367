/*
 * Drives the leaderboard button and the game-over score report against a local service whose
 * sign-in answer is scripted. Each test builds a scene on a harness, presses or reports through
 * the manager, lets time pass for the answer, then reads the outcome from the service: signed in
 * or not, screens shown, scores held.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/services/LocalLeaderboardService.h"
#include "src/game/GameManager.h"
#include "src/services/GameConfig.h"
#include "src/services/LeaderBoardManager.h"
#include "support/GameHarness.h"

using namespace tarnwick;
using tarnwick::testing::GameHarness;

namespace {

constexpr const char* kBoard = "CgkItarnwickHS01";

// Declare it after its harness: it keeps a reference to it, and its destructor clears the shared
// configuration so the board identifier does not reach the next test.
struct LeaderboardScene {
  explicit LeaderboardScene(GameHarness& harness, bool acceptSignIn = true) : h(harness) {
    GameConfig config;
    config.leaderboard_tarnwick = kBoard;
    GameConfig::setShared(config);
    gm = &h.gameManager();
    tw::GameObject& host = gm->gameObject();
    service = &host.addComponent<tw::LocalLeaderboardService>();
    service->drawOverlays = false;
    service->scriptedSignIn = tw::ScriptedSignIn{acceptSignIn, "Ada"};
    manager = &host.addComponent<LeaderBoardManager>();
  }
  ~LeaderboardScene() { GameConfig::setShared({}); }
  // Requests are answered over time, so a check made before this call sees the sign-in still
  // pending.
  void answer() { h.advance(1.0f); }

  GameHarness& h;
  GameManager* gm;
  tw::LocalLeaderboardService* service;
  LeaderBoardManager* manager;
};

TEST(Leaderboard, SignedOutTheButtonSignsInAndOpensTheScreenOnce) {
  GameHarness h;
  LeaderboardScene s(h);
  s.manager->showLeaderboard();
  // Logged at once, without waiting for the sign-in.
  EXPECT_TRUE(h.log().contains("Show leaderboard"));
  EXPECT_TRUE(s.service->isActive());
  EXPECT_EQ(s.service->screensShown(), 0);
  s.answer();
  EXPECT_TRUE(s.service->isSignedIn());
  EXPECT_EQ(s.service->screensShown(), 1);

  // Signed in now: the next press opens the screen straight away.
  s.service->closeScreen();
  s.manager->showLeaderboard();
  // The count adds up over the scene's life and closing a screen does not lower it, hence 2 and
  // not 1.
  EXPECT_EQ(s.service->screensShown(), 2);
}

TEST(Leaderboard, ACancelledSignInOpensNothingAndTheNextPressAsksAgain) {
  GameHarness h;
  LeaderboardScene s(h, /*acceptSignIn=*/false);
  s.manager->showLeaderboard();
  s.answer();
  EXPECT_FALSE(s.service->isSignedIn());
  EXPECT_EQ(s.service->screensShown(), 0);

  s.service->scriptedSignIn = tw::ScriptedSignIn{true, "Ada"};
  s.manager->showLeaderboard();
  EXPECT_TRUE(s.service->isSignInOpen());
  s.answer();
  EXPECT_EQ(s.service->screensShown(), 1);
}

TEST(Leaderboard, ASignInThatCompletesDuringARunOpensNoScreen) {
  GameHarness h;
  for (STATE during : {STATE::GAME_START_SEQUENCE, STATE::RUNNING}) {
    LeaderboardScene s(h);
    // The first pass ends signed in, so the second must not start from that state.
    s.service->signOut();
    s.gm->mCurrentGameState = STATE::GAME_OVER;  // pressed on the game-over popup
    s.manager->showLeaderboard();
    s.gm->mCurrentGameState = during;  // then "play again" before the sign-in answered
    s.answer();
    EXPECT_TRUE(s.service->isSignedIn()) << static_cast<int>(during);
    EXPECT_EQ(s.service->screensShown(), 0) << static_cast<int>(during);
    // The host carries the game manager as well as the service and the leaderboard manager, so all
    // go together before the next pass builds its own. The scene's destructor still runs after
    // this, and touches only the configuration.
    tw::GameObject::destroy(&s.service->gameObject());
    h.step();
  }
}

TEST(Leaderboard, GameOverReportsOnlyWhileSignedInAndNeverAsksToSignIn) {
  GameHarness h;
  LeaderboardScene s(h);
  s.manager->updateHighscoreLeaderBoard(420);
  s.answer();
  EXPECT_FALSE(s.service->isSignInOpen());
  EXPECT_FALSE(s.service->isSignedIn());
  EXPECT_TRUE(s.service->topScores(kBoard, 10).empty());

  s.manager->showLeaderboard();
  s.answer();
  s.manager->updateHighscoreLeaderBoard(2147483647);  // the largest score a run can make
  s.answer();
  const auto scores = s.service->topScores(kBoard, 10);
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0].player, "Ada");
  EXPECT_EQ(scores[0].score, 2147483647);
}

TEST(Leaderboard, WithoutAConfiguredIdentifierNothingIsReported) {
  GameHarness h;
  LeaderboardScene s(h);
  // Must come after the scene is built, since its constructor sets the identifier. Signing in
  // still works without one; only the report is dropped.
  GameConfig::setShared({});
  s.manager->showLeaderboard();
  s.answer();
  ASSERT_TRUE(s.service->isSignedIn());
  s.manager->updateHighscoreLeaderBoard(10);
  s.answer();
  EXPECT_TRUE(s.service->leaderboardIds().empty());
  EXPECT_FALSE(h.log().containsSubstring("empty leaderboard id"));
}

}  // namespace
