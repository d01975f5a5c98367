#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/services/AdsService.h"
#include "engine/services/LocalAnalyticsService.h"
#include "engine/services/LocalLeaderboardService.h"
#include "engine/services/LocalStore.h"
#include "engine/services/PurchaseService.h"
#include "src/game/GameManager.h"
#include "src/scenes/GameManagerTemplate.h"
#include "src/services/GameConfig.h"
#include "src/services/LeaderBoardManager.h"
#include "src/services/cloudGameAnalytics.h"
#include "src/shop/AdsSdkManager.h"
#include "src/shop/CartItemController.h"
#include "src/shop/InAppPurchaseController.h"
#include "support/HeadlessHarness.h"

using namespace tarnwick;

namespace {

// Position of the first component of type T on the object, or -1.
template <class T>
int order(const tw::GameObject& o) {
  const auto& all = o.components();
  for (size_t i = 0; i < all.size(); ++i)
    if (dynamic_cast<T*>(all[i].get())) return static_cast<int>(i);
  return -1;
}

TEST(GameStartup, ThePersistentObjectCarriesTheServicesInStartUpOrder) {
  HeadlessHarness h({.registerGame = true});
  h.loadScene(0);
  h.step();
  GameManager* gm = GameManager::instance.get();
  ASSERT_NE(gm, nullptr);
  tw::GameObject& root = gm->gameObject();
  EXPECT_EQ(&root.scene(), &h.engine().persistentScene());

  // Stand-ins before GameManager, GameManager before the game's service components.
  const int analyticsService = order<tw::AnalyticsService>(root);
  const int purchases = order<tw::PurchaseService>(root);
  const int leaderboard = order<tw::LeaderboardService>(root);
  const int manager = order<GameManager>(root);
  const int cloud = order<cloudGameAnalytics>(root);
  const int board = order<LeaderBoardManager>(root);
  for (int at : {analyticsService, purchases, leaderboard}) {
    EXPECT_GE(at, 0);
    EXPECT_LT(at, manager);
  }
  EXPECT_LT(manager, cloud);
  EXPECT_LT(cloud, board);
  EXPECT_NE(gm->mCartItemController.get(), nullptr);
  EXPECT_NE(gm->mInAppPurchaseController.get(), nullptr);
  EXPECT_EQ(gm->mCloudAnalytics.get(), root.getComponent<cloudGameAnalytics>());
  EXPECT_EQ(gm->mLeaderBoardManager.get(), root.getComponent<LeaderBoardManager>());
  EXPECT_FALSE(gm->vehiclesToUnlockPrefabsArray.vehiclesToUnlockPrefabs.empty());
  EXPECT_EQ(gm->androidAppUrl, GameConfig::shared().androidAppUrl);
  EXPECT_FALSE(gm->androidAppUrl.empty());
  EXPECT_EQ(gm->facebookUrl, GameConfig::shared().facebookUrl);
  ASSERT_NE(gm->mGameNotificationManager, nullptr);

  // The ads SDK on an object of its own that outlives the scene too.
  tw::GameObject* sdk = tw::GameObject::find(kAdsSdkManagerTemplate);
  ASSERT_NE(sdk, nullptr);
  EXPECT_EQ(&sdk->scene(), &h.engine().persistentScene());
  EXPECT_NE(sdk->getComponent<tw::AdsService>(), nullptr);
  EXPECT_EQ(root.getComponent<tw::AdsService>(), nullptr);

  // Headless: the scripted player signs in instead of a dialog.
  auto* localBoard = root.getComponent<tw::LocalLeaderboardService>();
  ASSERT_NE(localBoard, nullptr);
  EXPECT_TRUE(localBoard->scriptedSignIn.has_value());
  EXPECT_FALSE(localBoard->drawOverlays);
}

TEST(GameStartup, ARunWritesItsEventsToTheAnalyticsStoreInTheDataDirectory) {
  HeadlessHarness h({.registerGame = true});
  h.loadScene(1);
  h.advance(1.0f);
  h.loadScene(1);  // play again: a second run, the same services
  h.advance(1.0f);
  EXPECT_EQ(h.log().count("App launch counter 1"), 1);
  EXPECT_TRUE(h.log().contains("Analytics service initialised"));

  // Read back the way a person would, from the file.
  tw::LocalStore file;
  ASSERT_TRUE(file.open(h.dataPath("analytics.sqlite").string(), "", "test"));
  auto select = file.prepare("SELECT name, parameter, value, collected FROM events ORDER BY id");
  std::vector<std::string> rows;
  while (select.step())
    rows.push_back(select.text(0) + "/" + select.text(1) + "/" + select.text(2) + "/" + select.text(3));
  // The first run starts before the service has answered its check, the second after.
  const std::vector<std::string> want = {"levelmanager/game_start/new_game/0", "levelmanager/game_start/new_game/1"};
  EXPECT_EQ(rows, want);
}

}  // namespace
