#pragma once
// The local leaderboard screen: every leaderboard of the game with its top scores (rank,
// player, score; the signed-in player's row highlighted) in a scrolling list, and a close
// button that tells the service the screen is gone.

#include <string>

namespace tw {

class GameObject;
class LocalLeaderboardService;

class LeaderboardScreen {
 public:
  static GameObject* open(LocalLeaderboardService& service);
};

}  // namespace tw
