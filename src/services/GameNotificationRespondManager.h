#pragma once
// Notes, when the game scene starts, whether the app was opened from the come-back
// notification. Opening from it has no further effect.

#include "engine/core/Component.h"

namespace tarnwick {

class GameNotificationRespondManager : public tw::Component {
 public:
  void start() override;
};

}  // namespace tarnwick
