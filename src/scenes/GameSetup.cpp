#include "src/scenes/GameSetup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace tarnwick {

void registerGame(tw::Engine& engine, const tw::LaunchOptions&) {
  engine.scenes().registerScene(0, "main_menu", [](tw::Scene&) {
    tw::GameObject::create("MainMenu");
    tw::Log::info("Scene main_menu built");
  });
  engine.scenes().registerScene(1, "game", [](tw::Scene&) {
    tw::GameObject::create("Game");
    tw::Log::info("Scene game built");
  });
}

std::function<std::string()>& runSummary() {
  static std::function<std::string()> summary;
  return summary;
}

}  // namespace tarnwick
