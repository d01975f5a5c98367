/*
 * Plays the game scene in a harness and checks what granted achievements leave behind. The first
 * test lets the bot play for 90 seconds, then compares the goals it earned with the candy total in
 * the stats, the key-value store and the JSON file. The second queues three goals by hand and
 * follows the log to see when the banner shows them. Both change the shared gameSceneOptions()
 * before loading the scene and put the saved copy back, so later tests in the same process find
 * the old settings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameHarness.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Paths.h"
#include "src/achievements/AchievementController.h"
#include "src/autopilot/Autopilot.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"
#include "src/scenes/GameSetup.h"

using namespace tarnwick;
using tarnwick::testing::GameHarness;

namespace {

TEST(AchievementRun, TheBotEarnsGoalsThatPayIntoTheBalanceAndReachTheFile) {
  // The game scene as the app opens it, start sequence included, played by the bot.
  GameHarness h(3);
  h.registerGame();
  const GameSceneOptions saved = gameSceneOptions();
  gameSceneOptions() = GameSceneOptions{};
  h.loadScene(1);
  tw::GameObject::create("autopilot")->addComponent<Autopilot>();
  h.runFor(90.0f);
  gameSceneOptions() = saved;

  LevelManager* level = tw::GameObject::findWithTag("MainCamera")->getComponent<LevelManager>();
  AchievementController* goals = level->mAchievementController.get();
  ASSERT_NE(goals, nullptr);
  int rewards = 0, granted = 0;
  for (const auto& item : goals->achievementArray.achievements)
    if (item->hasAchieved) {
      ++granted;
      rewards += item->reward();
    }
  ASSERT_GE(granted, 2);
  // Every candy of the run, rewards included, is in the stored balance of this fresh install.
  const GameStats& record = level->getGameStat();
  // A lower bound only, since candy picked up on the road is in the same total: two goals paying 5
  // and 10 need a count of at least 15.
  EXPECT_GE(record.candyCount, rewards);
  EXPECT_EQ(h.store().getInt("candy_count", 0), record.candyCount);

  auto text = tw::Files::readText(tw::Paths::dataDir() + "/achievement_json");
  ASSERT_TRUE(text.has_value());
  auto json = tw::Json::parse(*text, "test");
  ASSERT_TRUE(json.has_value());
  const auto& stored = (*json)["achievements"];
  ASSERT_EQ(stored.size(), goals->achievementArray.achievements.size());
  std::vector<std::string> keys;
  // The keys are collected in the order the file has them, so the comparison checks order as well
  // as names.
  for (auto it = stored[0].begin(); it != stored[0].end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"idAchievement", "titleAchievement", "descriptionAchievement",
                                            "firstVariable", "logic", "compareWith", "bonusCandy", "hasAchieved"}));
  int storedGranted = 0;
  for (const auto& item : stored) storedGranted += item["hasAchieved"].get<bool>() ? 1 : 0;
  EXPECT_EQ(storedGranted, granted);
}

}  // namespace

namespace {

// The run's banner shows queued goals one at a time, in the order granted, and none while the
// run is paused.
TEST(AchievementRun, QueuedGoalsShowOnTheBannerOneAtATimeAndWaitWhilePaused) {
  GameHarness h;
  h.registerGame();
  const GameSceneOptions saved = gameSceneOptions();
  gameSceneOptions() = GameSceneOptions{};
  gameSceneOptions().releaseAtStart = true;
  gameSceneOptions().track = false;  // an empty road: nothing to crash into
  h.loadScene(1);
  h.step();
  gameSceneOptions() = saved;
  LevelManager* level = tw::GameObject::findWithTag("MainCamera")->getComponent<LevelManager>();
  AchievementController* goals = level->mAchievementController.get();
  ASSERT_EQ(GameManager::instance->mCurrentGameState, STATE::RUNNING);

  const std::vector<std::string> ids = {"candy_20", "candy_blast", "candy_50"};
  // Calls showAchievement directly, so the queue follows the order of ids whatever the score or
  // candy count is.
  for (const std::string& id : ids) goals->showAchievement(goals->getAchievementByID(id));
  ASSERT_EQ(goals->achievedTextQueue.size(), 3u);
  // Rebuilds the shown ids from the log. The prefix is 18 characters long, so substr(18) leaves
  // the bare id, such as candy_20.
  auto shown = [&] {
    std::vector<std::string> out;
    for (const auto& line : h.log().lines())
      if (line.text.rfind("Shown achievement ", 0) == 0) out.push_back(line.text.substr(18));
    return out;
  };
  h.step();
  EXPECT_EQ(shown(), std::vector<std::string>{"candy_20"});
  EXPECT_TRUE(h.log().contains("Display achievement True"));
  // The second waits for the banner to be free.
  h.step(10);
  // Three were queued and one was shown; ten further steps must leave the other two waiting.
  EXPECT_EQ(goals->achievedTextQueue.size(), 2u);

  level->onPauseGame();
  h.advance(15.0f);
  EXPECT_EQ(shown().size(), 1u);
  EXPECT_EQ(goals->achievedTextQueue.size(), 2u);

  level->onResumeGame();
  // The limit is 60 * 30 = 1800 steps, so a banner that never becomes free fails the test instead
  // of hanging it.
  ASSERT_TRUE(h.stepUntil([&] { return goals->achievedTextQueue.empty(); }, 60 * 30));
  EXPECT_EQ(shown(), ids);
}

}  // namespace
