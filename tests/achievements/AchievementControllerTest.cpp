/*
 * Exercises the granting of goals during a run: thresholds on score and candy, the reward paid,
 * the queue of achieved texts and the stored JSON list. The fixture puts a run controller and an
 * achievement controller on one object and links them both ways, so a pickup or a distance change
 * can reach the goal check, and a reward can reach the run's candy count. Results are read back
 * from four places that have to agree: the item's flag, the log, the candy balance in the store
 * and the file. Each case calls build() before anything else that uses the controllers.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "support/GameHarness.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Paths.h"
#include "src/achievements/AchievementController.h"
#include "src/achievements/AchievementToJSON.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"

using namespace tarnwick;
using tarnwick::testing::GameHarness;
using Variable = AchievementItem::FIRST_VARIABLE;

namespace {

// The title is built from the item's own field because id has already been moved from by then.
std::shared_ptr<AchievementItem> goal(std::string id, Variable v, int32_t threshold, int32_t reward = 5) {
  auto item = std::make_shared<AchievementItem>();
  item->idAchievement = std::move(id);
  item->titleAchievement = "Title " + item->idAchievement;
  item->firstVariable = v;
  item->compareWith = threshold;
  item->bonusCandy = reward;
  return item;
}

// A run controller and its achievement controller on one object, the run on.
class Goals : public ::testing::Test {
 protected:
  // The links and the list have to be in place before h.step(), since the step starts the
  // controllers and a stored list replaces the configured one there. The state is set to RUNNING
  // last, after the controllers have started.
  void build(std::vector<std::shared_ptr<AchievementItem>> items) {
    gm = &h.gameManager();
    tw::GameObject* host = tw::GameObject::create("Main Camera");
    level = &host->addComponent<LevelManager>();
    goals = &host->addComponent<AchievementController>();
    goals->mLevelManager = level;
    goals->achievementArray.achievements = std::move(items);
    level->mAchievementController = goals;
    h.step();
    gm->mCurrentGameState = STATE::RUNNING;
  }
  GameStats& record() { return level->getGameStat(); }
  // Dereferences the lookup unchecked, so the identifier must be in the list; an absent one gives
  // null.
  bool achieved(const std::string& id) { return goals->getAchievementByID(id)->hasAchieved; }
  // Collects whole log lines in the order written, so comparing the result checks the order and
  // number of grants as well as their identifiers.
  std::vector<std::string> grantLines() {
    std::vector<std::string> out;
    for (const auto& l : h.log().lines())
      if (l.text.find("Achieved achievement with id: ") != std::string::npos) out.push_back(l.text);
    return out;
  }
  // Both dereferences need a file that exists and parses, so call this only after a grant or a
  // reset has saved one.
  nlohmann::ordered_json file() {
    return *tw::Json::parse(*tw::Files::readText(tw::Paths::dataDir() + "/achievement_json"), "test");
  }
  // The stored balance, separate from the run's own record().candyCount; 0 when nothing has been
  // saved yet.
  int balance() { return h.store().getInt("candy_count", 0); }

  GameHarness h;
  GameManager* gm = nullptr;
  LevelManager* level = nullptr;
  AchievementController* goals = nullptr;
};

// 1200 passes all three thresholds at once, yet each call grants a single score goal, and the
// lowest comes first although the list starts with 1000.
TEST_F(Goals, PassedThresholdsAreGrantedOnePerCallLowestFirst) {
  build({goal("s1000", Variable::SCORE, 1000), goal("s100", Variable::SCORE, 100), goal("s500", Variable::SCORE, 500)});
  goals->checkForAchievements(1200, 0);
  EXPECT_EQ(grantLines(), (std::vector<std::string>{"dd Achieved achievement with id: s100 SCORE"}));
  goals->checkForAchievements(1200, 0);
  goals->checkForAchievements(1200, 0);
  // A fourth call with three goals: nothing is left to grant, so the log must still hold three
  // lines.
  goals->checkForAchievements(1200, 0);
  EXPECT_EQ(grantLines(), (std::vector<std::string>{"dd Achieved achievement with id: s100 SCORE",
                                                    "dd Achieved achievement with id: s500 SCORE",
                                                    "dd Achieved achievement with id: s1000 SCORE"}));
  ASSERT_EQ(goals->achievedTextQueue.size(), 3u);
  EXPECT_EQ(goals->achievedTextQueue[0]->idAchievement, "s100");
  EXPECT_EQ(goals->achievedTextQueue[2]->idAchievement, "s1000");
  EXPECT_TRUE(h.log().contains("Add achievement to queue 3"));
  EXPECT_TRUE(h.log().contains("Check for achievements "));
}

// The comparison is strict: 100 > 100 fails and 101 > 100 passes. Score and candy goals are
// checked separately, so one call can grant one of each.
TEST_F(Goals, AValueEqualToTheThresholdGrantsNothingAndOneMoreDoes) {
  build({goal("s", Variable::SCORE, 100), goal("c", Variable::CANDY, 30)});
  goals->checkForAchievements(100, 30);
  EXPECT_FALSE(achieved("s"));
  EXPECT_FALSE(achieved("c"));
  goals->checkForAchievements(101, 31);
  EXPECT_TRUE(achieved("s"));
  EXPECT_TRUE(achieved("c"));
  EXPECT_TRUE(h.log().contains("Achieved achievement with id: c CANDY"));
}

TEST_F(Goals, ACandyRewardReachesTheBalanceAndFeedsTheNextCheck) {
  build({goal("c10", Variable::CANDY, 10, 5), goal("c14", Variable::CANDY, 14, 7)});
  level->consecutiveCandyCollectToShowEffectCount = 1000;  // no streak bonus in the sums
  // The eleventh pickup is checked against the 10 candies booked before it, and 10 > 10 fails;
  // only then does the count become 11.
  for (int i = 0; i < 11; ++i) level->onNewCandyAcquired(nullptr);
  EXPECT_EQ(record().candyCount, 11);
  EXPECT_FALSE(achieved("c10"));  // the check runs before the pickup is booked
  // The twelfth pickup is checked with 11 > 10, which pays 5, and is then booked itself: 11 + 5 +
  // 1 = 17.
  level->onNewCandyAcquired(nullptr);
  EXPECT_TRUE(achieved("c10"));
  EXPECT_EQ(record().candyCount, 12 + 5);
  EXPECT_EQ(balance(), 12 + 5);
  // 17 > 14 thanks to the reward alone.
  level->onNewCandyAcquired(nullptr);
  EXPECT_TRUE(achieved("c14"));
  // Thirteen pickups and the first reward make 18, and the second reward adds 7, giving 25 in both
  // counts.
  EXPECT_EQ(record().candyCount, 18 + 7);
  EXPECT_EQ(balance(), 18 + 7);
}

TEST_F(Goals, TheRunValuesAreCheckedOnlyWhileRunning) {
  // With thresholds of 0 and values of 50 both goals are long passed, so the game state alone
  // holds them back.
  build({goal("s", Variable::SCORE, 0), goal("c", Variable::CANDY, 0)});
  record().score = 50;
  record().candyCount = 50;
  for (STATE s : {STATE::GAME_START_SEQUENCE, STATE::PAUSED, STATE::GAME_OVER, STATE::MAIN_MENU}) {
    gm->mCurrentGameState = s;
    level->onCharacterDistanceChange(200.0f);
    level->onNewCandyAcquired(nullptr);
  }
  EXPECT_FALSE(achieved("s"));
  EXPECT_FALSE(achieved("c"));
  gm->mCurrentGameState = STATE::RUNNING;
  level->onCharacterDistanceChange(200.0f);
  EXPECT_TRUE(achieved("s"));
  level->onNewCandyAcquired(nullptr);
  EXPECT_TRUE(achieved("c"));
}

TEST_F(Goals, EventAndUnknownGoalsAreGrantedOnlyByTheirIdentifier) {
  auto unknown = goal("odd", Variable::SCORE, -1);
  // A value that belongs to neither the score nor the candy goals. Its threshold of -1 is below
  // any value passed here, so a check that fell back to either group would grant it.
  unknown->firstVariable = static_cast<Variable>(7);
  build({goal("candy_blast", Variable::EMPTY, -1, 15), unknown});
  goals->checkForAchievements(1000000, 1000000);
  EXPECT_FALSE(achieved("candy_blast"));
  EXPECT_FALSE(achieved("odd"));
  // Granting by item skips the threshold but still flags the goal and pays its 15 candies.
  goals->showAchievement(goals->getAchievementByID("candy_blast"));
  EXPECT_TRUE(achieved("candy_blast"));
  EXPECT_EQ(balance(), 15);
}

TEST_F(Goals, AStreakGrantsCandyBlastOnceAndAListWithoutItStillPaysTheStreak) {
  for (bool withBlast : {true, false}) {
    SCOPED_TRACE(withBlast);
    const auto far = goal("far", Variable::SCORE, 1000000);
    const auto blast = goal("candy_blast", Variable::EMPTY, 0, 15);
    h.relaunch();
    // Without this the list saved by the first pass, with candy_blast in it and already achieved,
    // would replace the one built for the second.
    tw::Files::remove(tw::Paths::dataDir() + "/achievement_json");
    if (withBlast) {
      build({far, blast});
    } else {
      build({far});
    }
    h.runFor(3.0f);  // past the first streak window
    // Two streaks of nine pickups within the window: 9 + 5 candies each.
    for (int streak = 0; streak < 2; ++streak) {
      for (int i = 0; i < 9; ++i) level->onNewCandyAcquired(nullptr);
      h.runFor(3.0f);
    }
    // Each streak is worth 9 + 5 = 14, so two make 28. The blast's 15 is added once, for 43,
    // because the second streak finds it achieved.
    EXPECT_EQ(record().candyCount, 2 * 14 + (withBlast ? 15 : 0));
    EXPECT_EQ(goals->achievedTextQueue.size(), withBlast ? 1u : 0u);
    // The null test has to come first: in the second pass the list has no candy_blast and
    // achieved() would dereference null.
    EXPECT_EQ(goals->getAchievementByID("candy_blast") != nullptr && achieved("candy_blast"), withBlast);
  }
}

TEST_F(Goals, OnlyTheGrantedItemIsFlaggedWhenIdentifiersRepeatOrAreEmpty) {
  // The first item of each identifier has the higher threshold, so a flag "by id" would hit it.
  build({goal("dup", Variable::SCORE, 500), goal("dup", Variable::SCORE, 10), goal("", Variable::CANDY, 500),
         goal("", Variable::CANDY, 10)});
  // 20 passes the thresholds of 10 but not those of 500, so the second item of each pair is the
  // one granted.
  goals->checkForAchievements(20, 20);
  const auto& items = goals->achievementArray.achievements;
  EXPECT_FALSE(items[0]->hasAchieved);
  EXPECT_TRUE(items[1]->hasAchieved);
  EXPECT_FALSE(items[2]->hasAchieved);
  EXPECT_TRUE(items[3]->hasAchieved);
  // Read by position, because the identifiers cannot tell the items apart.
  const auto stored = file()["achievements"];
  EXPECT_FALSE(stored[0]["hasAchieved"].get<bool>());
  EXPECT_TRUE(stored[1]["hasAchieved"].get<bool>());
}

TEST_F(Goals, ANegativeRewardPaysNothingAndAnAchievedGoalIsNotGrantedAgain) {
  build({goal("neg", Variable::SCORE, 0, -20), goal("paid", Variable::SCORE, 1, 4)});
  // The goal with threshold 0 goes first. Its reward of -20 must leave both counts at 0 instead of
  // taking candy away.
  goals->checkForAchievements(5, 0);
  EXPECT_TRUE(achieved("neg"));
  EXPECT_EQ(balance(), 0);
  EXPECT_EQ(record().candyCount, 0);
  goals->checkForAchievements(5, 0);
  EXPECT_EQ(balance(), 4);
  // Holds the number of log lines; a repeated grant that saved or queued anything would raise it.
  const size_t saves = h.log().lines().size();
  goals->showAchievement(goals->getAchievementByID("paid"));
  EXPECT_EQ(balance(), 4);
  EXPECT_EQ(goals->achievedTextQueue.size(), 2u);
  EXPECT_EQ(h.log().lines().size(), saves);  // no save, no queue line
}

TEST_F(Goals, ARewardAsLargeAsAFileCanSayHoldsTheCountsAtTheirLimit) {
  build({goal("huge", Variable::SCORE, 0, INT32_MAX), goal("more", Variable::SCORE, 1, INT32_MAX)});
  record().candyCount = 10;
  // The run's count starts at 10, so the first reward would already overflow it. The balance
  // starts at 0 and reaches INT32_MAX exactly, so the second reward is what tests its limit.
  goals->checkForAchievements(5, 0);
  goals->checkForAchievements(5, 0);
  EXPECT_EQ(record().candyCount, INT32_MAX);
  EXPECT_EQ(balance(), INT32_MAX);
}

TEST_F(Goals, AFreshInstallsFirstGrantWritesEveryItemAndAResetClearsThemAll) {
  build({goal("a", Variable::SCORE, 10), goal("b", Variable::CANDY, 10), goal("candy_blast", Variable::EMPTY, 0)});
  EXPECT_FALSE(tw::Files::exists(tw::Paths::dataDir() + "/achievement_json"));
  // One grant writes the full list, including the goals still open, in list order.
  goals->checkForAchievements(11, 0);
  auto stored = file()["achievements"];
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0]["idAchievement"], "a");
  EXPECT_TRUE(stored[0]["hasAchieved"].get<bool>());
  EXPECT_FALSE(stored[1]["hasAchieved"].get<bool>());
  EXPECT_FALSE(stored[2]["hasAchieved"].get<bool>());

  // Grants b as well, so the reset has two flags to clear.
  goals->checkForAchievements(11, 11);
  goals->resetAchievements();
  const auto cleared = file();
  for (const auto& item : cleared["achievements"]) EXPECT_FALSE(item["hasAchieved"].get<bool>());
  // The groups see the cleared flags at once: every goal can be earned again.
  goals->checkForAchievements(11, 11);
  EXPECT_TRUE(achieved("a"));
  EXPECT_TRUE(achieved("b"));
}

TEST_F(Goals, TheStoredListReplacesTheConfiguredOneWhenTheRunStarts) {
  AchievementsArray stored;
  stored.achievements = {goal("stored", Variable::SCORE, 10)};
  stored.achievements[0]->hasAchieved = true;
  // Saved before build(), because the list is read when the run starts. The stored goal is already
  // achieved, so even 1000 > 10 logs no grant.
  AchievementToJSON().saveCurrentAchievementArrayToJSON(stored);
  build({goal("configured", Variable::SCORE, 10)});
  EXPECT_EQ(goals->getAchievementByID("configured"), nullptr);
  goals->checkForAchievements(1000, 0);
  EXPECT_TRUE(grantLines().empty());
}

}  // namespace
