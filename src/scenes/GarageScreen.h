#pragma once
// The garage as the main menu shows it: the anchor on the stage where the row of models stands,
// the VehicleSelectController on it, and its controls on the menu panel (the two arrows and the
// unlock price button, on one animator: "show_candy_count_button" pops the price button in and
// out; the states "IDLE", "IDLE_1", "vehicle_select_control_next_button" and
// "vehicle_select_control_previous_button" set which arrow beckons).

#include <memory>

#include "engine/animation/AnimatorController.h"

namespace tw {
class GameObject;
}

namespace tarnwick {

class MainMenuButtonController;
class VehicleSelectController;

inline constexpr const char* kGarageStage = "vehicle_stage";
inline constexpr const char* kGarageLeftButton = "left_button";
inline constexpr const char* kGarageRightButton = "right_button";
inline constexpr const char* kGaragePriceButton = "price_button";

// The animator controller of the garage's controls.
std::shared_ptr<tw::AnimatorController> garageControlsAnimatorController();

// Builds the stage anchor (world position of the podium top) and the controls under the menu
// panel, and wires the menu and the garage to each other.
VehicleSelectController& buildGarage(tw::GameObject* menuPanel, MainMenuButtonController& menu);

}  // namespace tarnwick
