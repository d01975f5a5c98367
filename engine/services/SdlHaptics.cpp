/*
 * Plays a rumble pulse on the first haptic device that supports it. The device is looked for on
 * the first vibrate call and then kept until destruction; a failed search is remembered too. The
 * shared instance is created on demand and can be replaced through setShared.
 */
#include "engine/services/SdlHaptics.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace tw {

namespace {
std::unique_ptr<Haptics>& slot() {
  static std::unique_ptr<Haptics> haptics;
  return haptics;
}
}  // namespace

Haptics& Haptics::shared() {
  if (!slot()) slot() = std::make_unique<SdlHaptics>();
  return *slot();
}

void Haptics::setShared(std::unique_ptr<Haptics> haptics) { slot() = std::move(haptics); }

SdlHaptics::~SdlHaptics() {
  if (device_) SDL_HapticClose(device_);
  // Shut down after the device is closed, and only if this object's own init succeeded.
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

bool SdlHaptics::open() {
  // One attempt only: a device plugged in after a failed search is not picked up.
  if (triedOpen_) return device_ != nullptr;
  triedOpen_ = true;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    Log::info("Haptics: no haptics support (", SDL_GetError(), ")");
    return false;
  }
  subsystem_ = true;
  for (int i = 0; i < SDL_NumHaptics() && !device_; ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
      device_ = h;
    } else if (h) {
      // A device that opens but cannot rumble is closed before the next is tried.
      SDL_HapticClose(h);
    }
  }
  return device_ != nullptr;
}

bool SdlHaptics::vibrate() {
  ++vibrations_;
  if (!open()) {
    Log::info("Haptics: vibrate (no haptic device)");
    return false;
  }
  if (SDL_HapticRumblePlay(device_, strength, durationMs) != 0) {
    Log::info("Haptics: vibration failed: ", SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace tw
