#pragma once
// Puts the local stand-ins of the component services on a host object (usually the persistent
// one that carries the game's own services). Each install leaves an existing service of that
// kind alone, so a real backend added first wins.
//
// Headless runs get scripted viewers and players instead of overlays: every advert is watched
// to the end, every purchase bought, every sign-in accepted as "Player".

#include <string>

namespace tw {

class AdsService;
class AnalyticsService;
class GameObject;
class LeaderboardService;
class PurchaseService;

struct LocalServiceOptions {
  bool headless = false;
  std::string directory;  // where the stores live; empty: Paths::dataDir()
};

class LocalServices {
 public:
  static void install(GameObject& host, const LocalServiceOptions& options = {});
  static AdsService& installAds(GameObject& host, const LocalServiceOptions& options = {});
  static PurchaseService& installPurchases(GameObject& host, const LocalServiceOptions& options = {});
  static LeaderboardService& installLeaderboard(GameObject& host, const LocalServiceOptions& options = {});
  static AnalyticsService& installAnalytics(GameObject& host, const LocalServiceOptions& options = {});
};

}  // namespace tw
