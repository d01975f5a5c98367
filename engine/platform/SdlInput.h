#pragma once
// Turns SDL events into Input state. Kept apart from the window so recorded events can be fed
// through it in tests without a display.

#include <cstdint>
#include <unordered_map>

#include <SDL.h>
#include <glm/vec2.hpp>

namespace tw {

class SdlInput {
 public:
  // Framebuffer pixels per window point (above 1 on high-DPI screens): mouse events come in points.
  void setPixelScale(glm::vec2 scale) { pixelScale_ = scale; }
  // Stick deflection below which the stick reads as centred (0..1).
  float stickDeadZone = 0.2f;

  // Applies one event to Input; true when it was an input event.
  bool handle(const SDL_Event& e);
  // Focus went away: fingers and held keys would never see their up events.
  void cancelAll();

 private:
  glm::vec2 fingerPosition(float x, float y) const;
  glm::vec2 mousePixels(int x, int y) const;
  void stickAxis(int axis, int16_t value);

  std::unordered_map<int64_t, int> fingers_;  // SDL finger id -> our small id
  int mouseFinger_ = -1;                       // the touch the mouse is standing in for
  glm::vec2 pixelScale_{1.0f};
  glm::vec2 rawStick_{0.0f};
};

}  // namespace tw
