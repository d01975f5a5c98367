#pragma once
// The persistent GameManager object as the loader clones it: the local stand-ins of the
// platform services, GameManager with its configured values, and the app-wide service
// components in start-up order, each referenced from GameManager. The ads SDK lives on an
// object of its own (src/shop/AdsSdkManager.h), persistent too, made by the same Loader.
//
// This is the one place that puts services on the persistent object; a subsystem adds its
// component at its marked spot in GameManagerTemplate.cpp. Tests that need only GameManager
// still create it alone.

#include <optional>

#include "engine/core/Templates.h"
#include "src/game/daily/DailyDate.h"
#include "src/garage/SerializableVehicleSelectItem.h"
#include "src/shop/CartItemController.h"

namespace tarnwick {

inline constexpr const char* kGameManagerTemplate = "GameManager";

struct GameManagerTemplateOptions {
  // Scripted players stand in for dialogs and overlays: adverts watched, purchases bought,
  // sign-ins accepted.
  bool headless = false;
  SerializableVehicleSelectItemArray catalogue;
  ShopConfig shop;
  // --daily: the first run of the launch is that day's daily run.
  std::optional<DailyDate> dailyRun;
};

// The configured values come from GameConfig::shared() when the copy is made.
void registerGameManagerTemplate(tw::Templates& templates, GameManagerTemplateOptions options);

}  // namespace tarnwick
