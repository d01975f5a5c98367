#pragma once
// The headless harness with the game's own helpers: the persistent GameManager as Loader would
// create it, the game's layers, touch gestures one frame each, and waits in game time.

#include <glm/vec2.hpp>

#include "HeadlessHarness.h"

namespace tarnwick {
class GameManager;
}

namespace tarnwick::testing {

class GameHarness : public HeadlessHarness {
 public:
  explicit GameHarness(uint32_t seed = 1);

  // Created in the persistent scene on first use; the same object afterwards.
  GameManager& gameManager();

  // Runs frames until `seconds` of game time have passed at the current time scale.
  void runFor(float seconds);

  // One injection, then one frame.
  void touchDown(glm::vec2 at, bool fromMouse = false);
  void touchMove(glm::vec2 to, bool fromMouse = false);
  void touchUp(glm::vec2 at, bool fromMouse = false);
};

}  // namespace tarnwick::testing
