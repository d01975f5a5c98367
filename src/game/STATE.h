#pragma once
// The game state and the swipe tutorials, shared by every part of the game.

#include <cstdint>

namespace tarnwick {

// Written only by the run controller and the in-run buttons; read by many.
enum class STATE : int32_t {
  MAIN_MENU = 0,            // in the main menu scene; also the value at creation
  GAME_START_SEQUENCE = 1,  // a run is set up and its start sequence is playing
  RUNNING = 2,              // input, scoring and obstacles are live
  GAME_OVER = 3,            // the child has crashed; revive or game-over popups are up
  PAUSED = 4,               // time scale 0
};

// The four swipe tutorials. The value is a bit position in the stored tutorial mask, so LEFT is
// bit value 2 and a mask with every tutorial shown is 30.
enum class TUTORIAL_DIR : int32_t { NONE = 0, LEFT = 1, RIGHT = 2, UP = 3, DOWN = 4 };

inline constexpr int tutorialBit(TUTORIAL_DIR dir) { return 1 << static_cast<int>(dir); }

}  // namespace tarnwick
