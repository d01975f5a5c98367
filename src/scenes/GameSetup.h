#pragma once
// How the game plugs into the engine at start-up: the scenes by build index and their
// builders, plus what a headless run reports at its end.

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/CommandLine.h"
#include "src/scenes/GameScene.h"

namespace tarnwick {

// Registers every scene and template with the engine. Called once, before the first load.
void registerGame(tw::Engine& engine, const tw::LaunchOptions& options);

// How registerGame builds the game scene; tests and tools change it before loading.
GameSceneOptions& gameSceneOptions();

// Extra "key=value key=value" pairs for the headless summary line (distance, score, ...);
// the app appends them when set and non-empty.
std::function<std::string()>& runSummary();

}  // namespace tarnwick
