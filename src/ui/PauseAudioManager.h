#pragma once
// Switches the whole mix to the paused snapshot while the game is paused, over or frozen (time
// scale 0), and back when it runs again. Each switch happens once per change, not every frame.
// A service of the persistent object, so it works in both scenes.

#include <string>

#include "engine/core/Component.h"

namespace tarnwick {

class PauseAudioManager : public tw::Component {
 public:
  static constexpr float kBlendSeconds = 0.05f;

  std::string paused = "paused";     // mixer snapshot while paused
  std::string un_paused = "normal";  // mixer snapshot during play

  bool isPausedMix() const { return isPaused; }

  void update() override;

 private:
  bool isPaused = false;
};

}  // namespace tarnwick
