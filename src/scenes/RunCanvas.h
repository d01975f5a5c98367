#pragma once
// The UI of a run: the score panel with the pause button and the candy multiplier badge, the
// overlay banners (new best, achievements), and the revive, game-over and pause popups, with
// ButtonController and the popups' controllers wired to the scene's run controller.
//
// Call from the game scene's builder once the main camera's LevelManager exists.

namespace tarnwick {

class LevelManager;

// Object names a player (or the autopilot) finds the run's buttons by.
namespace run_canvas {
inline constexpr const char* kPauseButton = "pause_button";
inline constexpr const char* kReviveCandyButton = "revive_candy_button";
inline constexpr const char* kReviveAdvertButton = "revive_advert_button";
inline constexpr const char* kPlayAgainButton = "play_again_button";
inline constexpr const char* kHomeButton = "home_button";
inline constexpr const char* kDoubleButton = "double_candies_button";
inline constexpr const char* kShareButton = "share_button";
inline constexpr const char* kLeaderboardButton = "leaderboard_button";
inline constexpr const char* kContinueButton = "pause_continue_button";
inline constexpr const char* kQuitButton = "pause_quit_button";
inline constexpr const char* kReviveReplayButton = "revive_replay_button";
inline constexpr const char* kGameoverReplayButton = "gameover_replay_button";
}  // namespace run_canvas

void buildRunCanvas(LevelManager& level);

}  // namespace tarnwick
