/*
 * Adds the local ads, purchase, leaderboard and analytics components to a host object, each only
 * if the host has no component of that service type yet. The lookup uses the interface type, so an
 * existing service is returned as it is, with the options not applied to it. Installing twice on
 * one host therefore adds nothing the second time.
 */
#include "engine/services/LocalServices.h"

#include "engine/core/GameObject.h"
#include "engine/services/LocalAdsService.h"
#include "engine/services/LocalAnalyticsService.h"
#include "engine/services/LocalLeaderboardService.h"
#include "engine/services/LocalPurchaseService.h"

namespace tw {

void LocalServices::install(GameObject& host, const LocalServiceOptions& options) {
  installAds(host, options);
  installPurchases(host, options);
  installLeaderboard(host, options);
  installAnalytics(host, options);
}

AdsService& LocalServices::installAds(GameObject& host, const LocalServiceOptions& options) {
  if (AdsService* existing = host.getComponent<AdsService>()) return *existing;
  auto& ads = host.addComponent<LocalAdsService>();
  if (options.headless) ads.scriptedViewer = AdViewerAction::WatchToEnd;
  return ads;
}

PurchaseService& LocalServices::installPurchases(GameObject& host, const LocalServiceOptions& options) {
  if (PurchaseService* existing = host.getComponent<PurchaseService>()) return *existing;
  auto& store = host.addComponent<LocalPurchaseService>();
  store.directory = options.directory;
  // Left unset outside headless runs, because any value here suppresses the confirm sheet and
  // answers every purchase.
  if (options.headless) store.scriptedChoice = PurchaseChoice::Buy;
  return store;
}

LeaderboardService& LocalServices::installLeaderboard(GameObject& host, const LocalServiceOptions& options) {
  if (LeaderboardService* existing = host.getComponent<LeaderboardService>()) return *existing;
  auto& board = host.addComponent<LocalLeaderboardService>();
  board.directory = options.directory;
  // With the overlays off nobody can answer a sign-in on screen, so the scripted one has to stand
  // in.
  if (options.headless) {
    board.drawOverlays = false;
    board.scriptedSignIn = ScriptedSignIn{};
  }
  return board;
}

AnalyticsService& LocalServices::installAnalytics(GameObject& host, const LocalServiceOptions& options) {
  if (AnalyticsService* existing = host.getComponent<AnalyticsService>()) return *existing;
  auto& analytics = host.addComponent<LocalAnalyticsService>();
  analytics.directory = options.directory;
  return analytics;
}

}  // namespace tw
