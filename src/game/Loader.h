#pragma once
// Makes sure the persistent GameManager exists: a scene that can be the first of the app
// carries one, created before anything else of the scene, and it builds the GameManager
// template when no instance exists yet. The copy wakes inside this awake, so every later
// component of the scene finds GameManager::instance set.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace tarnwick {

class Loader : public tw::Component {
 public:
  std::string gameManager = "GameManager";  // the template carrying GameManager and its services
  // Other app-wide objects made at the same moment, first; each makes its own only when missing.
  std::vector<std::function<void()>> companions;

  void awake() override;
};

}  // namespace tarnwick
