/*
 * Checks a headless install on a host that already carries one service: that component stays the
 * sole one of its kind and is left unconfigured, while the store and leaderboard which install
 * adds come scripted and become the registered instances.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/services/LocalAdsService.h"
#include "engine/services/LocalAnalyticsService.h"
#include "engine/services/LocalLeaderboardService.h"
#include "engine/services/LocalPurchaseService.h"
#include "engine/services/LocalServices.h"

using namespace tw;

namespace {

TEST(LocalServices, HeadlessInstallScriptsThePersonAndKeepsWhatIsThere) {
  Engine engine;
  GameObject* host = GameObject::create("GameManager");
  auto& mine = host->addComponent<LocalAdsService>();  // e.g. a backend added first
  LocalServices::install(*host, {true, "/tmp/unused"});
  // Counted through the base type, so a second backend of another concrete type would show here
  // too.
  EXPECT_EQ(host->getComponents<AdsService>().size(), 1u);
  // The viewer stays unset because install leaves a component it finds as it was.
  EXPECT_FALSE(mine.scriptedViewer.has_value());
  auto* store = host->getComponent<LocalPurchaseService>();
  auto* board = host->getComponent<LocalLeaderboardService>();
  ASSERT_NE(store, nullptr);
  ASSERT_NE(board, nullptr);
  ASSERT_NE(host->getComponent<LocalAnalyticsService>(), nullptr);
  EXPECT_EQ(store->scriptedChoice, PurchaseChoice::Buy);
  EXPECT_EQ(store->directory, "/tmp/unused");
  EXPECT_TRUE(board->scriptedSignIn.has_value());
  EXPECT_FALSE(board->drawOverlays);
  EXPECT_EQ(PurchaseService::instance(), store);
  EXPECT_EQ(LeaderboardService::instance(), board);
}

}  // namespace
