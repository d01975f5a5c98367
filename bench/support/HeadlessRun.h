#pragma once
// The run scene opened headless for a benchmark, as a returning player meets it (the swipe hints
// already seen), with the game's generator seeded: its own scratch data directory, an engine, the
// scene loaded and its first frame run. Everything goes with it.

#include <string>

#include "bench/support/ScratchDataDir.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/KeyValueStore.h"
#include "src/game/LevelManager.h"
#include "src/player/CharacterBasicController.h"
#include "src/player/CharacterSpawnController.h"
#include "src/scenes/GameSetup.h"

namespace tarnwick::bench {

class HeadlessRun {
 public:
  static constexpr float kStep = 1.0f / 60.0f;

  explicit HeadlessRun(const std::string& what, bool autopilot = false) : data_(what) {
    tw::KeyValueStore::shared().setInt("tutorial_shown", 30);
    tw::Random::seed(11);
    gameSceneOptions() = GameSceneOptions{true, true, false};
    tw::LaunchOptions options;
    options.headless = true;
    options.autopilot = autopilot;
    registerGame(engine, options);
    engine.scenes().loadSceneNow(1);
    engine.frame(kStep);
    level = tw::GameObject::findWithTag("MainCamera")->getComponent<LevelManager>();
  }

  // Frames with the hammer on, which keeps the run going through whatever it meets.
  void runWithHammer(int frames) {
    for (int i = 0; i < frames; ++i) {
      if (auto* c = level->mCharacterSpawnController->getCharacterBasicController())
        c->characterCurrentPower = CharacterBasicController::POWER::HAMMER;
      engine.frame(kStep);
    }
  }

 private:
  ScratchDataDir data_;  // first, so it outlives the engine

 public:
  tw::Engine engine;
  LevelManager* level = nullptr;
};

}  // namespace tarnwick::bench
