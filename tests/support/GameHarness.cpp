#include "GameHarness.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "src/game/GameLayers.h"
#include "src/game/GameManager.h"
#include "src/scenes/GameSetup.h"

namespace tarnwick::testing {

GameHarness::GameHarness(uint32_t seed) : HeadlessHarness(Options{1.0f / 60.0f, seed, false}) {
  tw::Time::setTimeScale(1.0f);
  defineGameLayers();
  // Every harness starts from the app's own scene options, whatever a test before it in the same
  // process left there; a test that wants others sets them after this.
  gameSceneOptions() = GameSceneOptions{};
}

GameManager& GameHarness::gameManager() {
  if (GameManager* gm = GameManager::instance.get()) return *gm;
  return tw::GameObject::create("GameManager")->addComponent<GameManager>();
}

void GameHarness::runFor(float seconds) {
  const double until = tw::Time::timeAsDouble() + seconds - 1e-5;
  // Capped, so a stopped clock cannot hang a test.
  for (int guard = 0; tw::Time::timeAsDouble() < until && guard < 1000000; ++guard) step();
}

void GameHarness::touchDown(glm::vec2 at, bool fromMouse) {
  tw::Input::injectTouch(0, tw::TouchPhase::Began, at, fromMouse);
  step();
}

void GameHarness::touchMove(glm::vec2 to, bool fromMouse) {
  tw::Input::injectTouch(0, tw::TouchPhase::Moved, to, fromMouse);
  step();
}

void GameHarness::touchUp(glm::vec2 at, bool fromMouse) {
  tw::Input::injectTouch(0, tw::TouchPhase::Ended, at, fromMouse);
  step();
}

}  // namespace tarnwick::testing
