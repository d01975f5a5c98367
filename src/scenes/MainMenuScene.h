#pragma once
// The main menu scene (build index 0): the Loader first, a camera over a lit stage where the
// garage's vehicle stands, the menu panel (best score, candy balance, the run button and the
// menu's other buttons), its popups (settings, rate prompt, feedback, the garage's unlock
// results, the quit question) and the scene transition overlay.

#include "engine/core/Scene.h"

namespace tarnwick {

class MainMenuButtonController;

inline constexpr const char* kMenuRunButton = "run_button";
inline constexpr const char* kMenuDailyButton = "daily_run_button";

void buildMainMenuScene(tw::Scene& scene);

// The live menu controller, or null outside the menu.
MainMenuButtonController* liveMainMenu();

}  // namespace tarnwick
