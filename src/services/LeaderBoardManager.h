#pragma once
// The game's only caller of the leaderboard service: shows the service's leaderboard screen
// (signing the player in first when needed) and reports the high score at game over.
//
// A sign-in can take long (the player types a name, a network answers late). If a run has
// started by the time it completes, the screen is not opened over the running game.

#include <cstdint>

#include "engine/core/Component.h"

namespace tarnwick {

class LeaderBoardManager : public tw::Component {
 public:
  // From the leaderboard buttons of the menu and of a run.
  void showLeaderboard();
  // When the game-over popup shows: the larger of the run's score and the stored best.
  // Signed out: nothing is reported and no sign-in is started.
  void updateHighscoreLeaderBoard(int32_t score);

 private:
  void showLeaderboardScreen();
};

}  // namespace tarnwick
