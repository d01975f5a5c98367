/*
 * Makes the newest leaderboard service the one that instance() returns.
 */
#include "engine/services/LeaderboardService.h"

namespace tw {

LeaderboardService::LeaderboardService() { current_ = this; }

}  // namespace tw
