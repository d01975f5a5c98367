#pragma once
// Vibration through SDL haptics: the first haptic device with a rumble plays a short pulse.
// Without one (most desktops, every headless run) a log line stands in.

#include <SDL_haptic.h>

#include "engine/services/Haptics.h"

namespace tw {

class SdlHaptics : public Haptics {
 public:
  float strength = 0.75f;       // rumble strength in [0, 1]
  unsigned durationMs = 400;    // ms of the default short vibration

  ~SdlHaptics() override;
  bool vibrate() override;
  int vibrations() const { return vibrations_; }

 private:
  bool open();

  SDL_Haptic* device_ = nullptr;
  bool triedOpen_ = false;
  bool subsystem_ = false;
  int vibrations_ = 0;  // asked for, with or without a device
};

}  // namespace tw
