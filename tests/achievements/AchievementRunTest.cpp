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
  EXPECT_GE(record.candyCount, rewards);
  EXPECT_EQ(h.store().getInt("candy_count", 0), record.candyCount);

  auto text = tw::Files::readText(tw::Paths::dataDir() + "/achievement_json");
  ASSERT_TRUE(text.has_value());
  auto json = tw::Json::parse(*text, "test");
  ASSERT_TRUE(json.has_value());
  const auto& stored = (*json)["achievements"];
  ASSERT_EQ(stored.size(), goals->achievementArray.achievements.size());
  std::vector<std::string> keys;
  for (auto it = stored[0].begin(); it != stored[0].end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"idAchievement", "titleAchievement", "descriptionAchievement",
                                            "firstVariable", "logic", "compareWith", "bonusCandy", "hasAchieved"}));
  int storedGranted = 0;
  for (const auto& item : stored) storedGranted += item["hasAchieved"].get<bool>() ? 1 : 0;
  EXPECT_EQ(storedGranted, granted);
}

}  // namespace
