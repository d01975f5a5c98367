/*
 * Runs the companion makers, then builds the manager template unless an instance exists.
 */
#include "src/game/Loader.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "src/game/GameManager.h"

namespace tarnwick {

void Loader::awake() {
  // Comes before the early return, so companions are handled in every scene.
  for (const auto& make : companions)
    if (make) make();
  if (GameManager::instance) return;
  tw::Templates& templates = tw::Engine::instance().templates();
  if (!templates.has(gameManager)) {
    tw::Log::error("Loader: no template named ", gameManager);
    return;
  }
  templates.instantiate(gameManager);
}

}  // namespace tarnwick
