/*
 * Tests the bookkeeping of a run by feeding LevelManager distances, candy pickups and pause, crash
 * or revive calls, with no character in the scene. Results are read from the run record, from the
 * game manager's state, best score and candy balance, and from the time scale. The record starts
 * over with resetData, while the best and the balance live in the harness's store and outlast it.
 * Tests that loop over cases therefore have to seed the store themselves where it matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/GameHarness.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"

using namespace tarnwick;
using tarnwick::testing::GameHarness;

namespace {

// A run controller on its own, without a character: the bookkeeping of a run.
class Spine : public ::testing::Test {
 protected:
  void SetUp() override {
    gm = &h.gameManager();
    level = &tw::GameObject::create("Main Camera")->addComponent<LevelManager>();
    // One frame lets the new component start its run; the tests rely on the record and the start
    // sequence being there afterwards.
    h.step();
  }
  // Fetched anew on each use, so no test holds a reference across resetData.
  GameStats& record() { return level->getGameStat(); }

  GameHarness h;
  GameManager* gm = nullptr;
  LevelManager* level = nullptr;
};

TEST_F(Spine, StartingARunResetsTheRecordAndEntersTheStartSequence) {
  EXPECT_TRUE(level->hasGameStat());
  EXPECT_EQ(gm->mCurrentGameState, STATE::GAME_START_SEQUENCE);
  EXPECT_TRUE(h.log().contains("Start game"));
  record().score = 9;
  level->resetData();
  EXPECT_EQ(record().score, 0);
}

TEST_F(Spine, ScoreIsHalfTheDistanceRoundedHalfToEven) {
  struct Case {
    float distance;
    int score;
  };
  // Ties go to the even number: 3 / 2 = 1.5 gives 2, 5 / 2 = 2.5 also gives 2, and 201 / 2 = 100.5
  // gives 100. After 7 the distance falls to 2.9 and the score falls with it, from 4 to 1, so the
  // record follows the latest distance rather than the largest.
  for (const Case c : {Case{0.0f, 0}, Case{3.0f, 2}, Case{5.0f, 2}, Case{7.0f, 4}, Case{2.9f, 1}, Case{201.0f, 100}}) {
    level->onCharacterDistanceChange(c.distance);
    EXPECT_EQ(record().score, c.score) << c.distance;
  }
  // The best is kept as it is beaten, at once.
  EXPECT_EQ(gm->getHighScore(), 100);
}

TEST_F(Spine, TheNewBestBannerNeedsMoreThan500AndABeatenBest) {
  struct Case {
    int storedBest;
    float distance;
    bool shown;
  };
  const std::vector<Case> cases = {
      {0, 1000.0f, false},   // 500: never
      {0, 1002.0f, true},    // 501 beats 0
      {600, 1100.0f, false}, // 550 is no new best
      {600, 1202.0f, true},  // 601 is
  };
  for (const Case& c : cases) {
    // The first case leaves 500 in the store as the new best, so each case writes its own. The
    // reset after it clears the banner flag, which the second case leaves set.
    h.store().setInt("highscore", c.storedBest);
    level->resetData();
    level->onCharacterDistanceChange(c.distance);
    EXPECT_EQ(record().hasShownHighScore, c.shown) << c.storedBest << " " << c.distance;
  }
}

TEST_F(Spine, TheBannerFlagIsSetOncePerRun) {
  level->onCharacterDistanceChange(1002.0f);
  ASSERT_TRUE(record().hasShownHighScore);
  // 1100 / 2 = 550 beats the 501 just stored, so the best moves on although the banner has already
  // been used.
  level->onCharacterDistanceChange(1100.0f);
  EXPECT_TRUE(record().hasShownHighScore);
  EXPECT_EQ(gm->getHighScore(), 550);
}

TEST_F(Spine, TheSameScoreInANewRunIsOfferedAsABestAgain) {
  h.store().setInt("highscore", 600);
  level->onCharacterDistanceChange(1202.0f);
  ASSERT_EQ(gm->getHighScore(), 601);
  // A new run against a lowered best: the score it reaches first is checked afresh.
  h.store().setInt("highscore", 0);
  level->resetData();
  // The same distance as before the reset: a last-checked score carried over from the old run
  // would make this call do nothing.
  level->onCharacterDistanceChange(1202.0f);
  EXPECT_EQ(gm->getHighScore(), 601);
  EXPECT_TRUE(record().hasShownHighScore);
}

TEST_F(Spine, CandiesReachTheBalanceAsTheyAreEarned) {
  h.store().setInt("candy_count", 40);
  h.runFor(3.0f);
  tw::GameObject* candy = tw::GameObject::create("candy");
  level->onNewCandyAcquired(candy);
  EXPECT_EQ(record().candyCount, 1);
  EXPECT_EQ(gm->getTotalCandyCount(), 41);
  // The removal is checked after a frame has run, not straight after the pickup.
  h.step();
  EXPECT_EQ(tw::GameObject::find("candy"), nullptr);
  // A candy already gone is not destroyed twice.
  level->onNewCandyAcquired(nullptr);
  EXPECT_EQ(record().candyCount, 2);
}

TEST_F(Spine, StreakBonusNeedsEightFurtherCandiesInsideTheOpeningWindow) {
  struct Case {
    std::vector<float> gaps;  // game seconds before each pickup after the first
    int candies;
  };
  // The first pickup opens a streak at count 0 and each later one inside the window adds 1;
  // reaching 8 pays 5 extra candies. Nine pickups at 0.2 s gaps take 1.6 s and give 9 + 5 = 14.
  // With eighteen, the ninth pays and opens the next streak, the seventeenth pays again, and the
  // total is 18 + 10 = 28.
  const std::vector<Case> cases = {
      {std::vector<float>(7, 0.2f), 8},                 // eight within 2 s: no bonus
      {std::vector<float>(8, 0.2f), 9 + 5},             // nine: the bonus
      {{0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.25f}, 9},  // ninth at 2.05 s: window passed
      {std::vector<float>(17, 0.2f), 18 + 10},          // the bonus pickup opens the next streak
  };
  for (const Case& c : cases) {
    level->resetData();
    // resetData does not empty the stored balance, so candies from the case before would be added
    // to this one.
    h.store().setInt("candy_count", 0);
    // Longer than the two-second window, so the next pickup opens a streak instead of joining the
    // previous case's.
    h.runFor(3.0f);
    level->onNewCandyAcquired(nullptr);
    for (float gap : c.gaps) {
      h.runFor(gap);
      level->onNewCandyAcquired(nullptr);
    }
    EXPECT_EQ(record().candyCount, c.candies) << c.gaps.size() << " further pickups";
    EXPECT_EQ(gm->getTotalCandyCount(), c.candies);
  }
}

TEST_F(Spine, ACandyTwoSecondsAfterTheOpeningStartsANewStreak) {
  h.runFor(3.0f);
  level->onNewCandyAcquired(nullptr);
  for (int i = 0; i < 5; ++i) {
    h.runFor(0.1f);
    level->onNewCandyAcquired(nullptr);
  }
  EXPECT_EQ(record().consecutiveCandyCollectCount, 5);
  // The window runs from the opening pickup, not from the latest one. The last pickup is only 1.51
  // s back, but the opening is 0.5 + 1.51 = 2.01 s back, so the count returns to 0.
  h.runFor(1.5f + 0.01f);
  level->onNewCandyAcquired(nullptr);
  EXPECT_EQ(record().consecutiveCandyCollectCount, 0);
  EXPECT_FLOAT_EQ(record().lastCandyCollectTime, tw::Time::time());
}

TEST_F(Spine, TheStreakWindowIsStrictlyUnderTwoSeconds) {
  // A pickup exactly at the window's end opens a new streak; one just inside carries it on.
  struct Case {
    float sinceOpening;
    int count;  // consecutiveCandyCollectCount after the pickup
  };
  for (const Case& c : {Case{2.0f, 0}, Case{1.99f, 1}}) {
    level->resetData();
    h.runFor(3.0f);
    level->onNewCandyAcquired(nullptr);
    const float now = tw::Time::time();
    // The opening time is written directly because stepping frames would not land on exactly 2 s.
    record().lastCandyCollectTime = now - c.sinceOpening;
    if (c.sinceOpening == 2.0f) {
      ASSERT_EQ(now - record().lastCandyCollectTime, 2.0f);  // exact near 3 s
    }
    level->onNewCandyAcquired(nullptr);
    EXPECT_EQ(record().consecutiveCandyCollectCount, c.count) << c.sinceOpening << " s";
    // The stored time moves to now only when a new streak opens; a pickup that carries the streak
    // on leaves it alone.
    EXPECT_EQ(record().lastCandyCollectTime == now, c.count == 0) << c.sinceOpening << " s";
  }
}

TEST_F(Spine, PauseAndResumeSetStateAndClock) {
  gm->mCurrentGameState = STATE::RUNNING;
  level->onPauseGame();
  EXPECT_EQ(gm->mCurrentGameState, STATE::PAUSED);
  EXPECT_EQ(tw::Time::timeScale(), 0.0f);
  level->onResumeGame();
  EXPECT_EQ(gm->mCurrentGameState, STATE::RUNNING);
  EXPECT_EQ(tw::Time::timeScale(), 1.0f);
}

TEST_F(Spine, TheReviveIsUsedUpOnlyAtTheEndOfItsSlowMotion) {
  gm->mCurrentGameState = STATE::RUNNING;
  level->onGameOver();
  EXPECT_EQ(gm->mCurrentGameState, STATE::GAME_OVER);
  // The crash alone does not use up the revive.
  EXPECT_FALSE(record().hasRevived);
  level->onReviveGame();
  EXPECT_EQ(gm->mCurrentGameState, STATE::RUNNING);
  EXPECT_EQ(tw::Time::timeScale(), 0.5f);
  EXPECT_TRUE(h.log().contains("Revive character"));
  // Still inside the slow motion at 1.1 s; the next 0.15 s passes its end, where the flag is set
  // and the clock returns to full speed together.
  h.runFor(1.1f);
  EXPECT_FALSE(record().hasRevived);
  h.runFor(0.15f);
  EXPECT_TRUE(record().hasRevived);
  EXPECT_EQ(tw::Time::timeScale(), 1.0f);
}

TEST_F(Spine, WithoutARunRecordReadsGiveAFreshRecordThatIsNotKept) {
  LevelManager loose;
  // The 5 goes into a throwaway record, so the next read gives 0 again. Reading must not create a
  // record that is kept, or hasGameStat would turn true.
  loose.getGameStat().score = 5;
  EXPECT_EQ(loose.getGameStat().score, 0);
  EXPECT_FALSE(loose.hasGameStat());
}

}  // namespace
