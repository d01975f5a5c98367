#pragma once
// The game's SDL window with an OpenGL ES 3.0 context: portrait by default, resizable,
// high-DPI aware, with a desktop full-screen toggle.

#include <string>

#include <SDL.h>
#include <glm/vec2.hpp>
#include <glm/ext/vector_int2.hpp>

namespace tw {

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Creates the window and makes its context current; false with a log line when SDL cannot.
  bool open(const std::string& title, int width, int height, bool vsync);
  void close();
  bool isOpen() const { return window_ != nullptr; }

  // Framebuffer size in pixels, and pixels per window point (mouse events come in points).
  glm::ivec2 drawableSize() const;
  glm::vec2 pixelScale() const;
  void toggleFullscreen();
  bool fullscreen() const;
  // Presents the frame. Drivers that present nowhere (offscreen pbuffers, dummy) are made to
  // finish the frame first; they never retire queued work on their own and memory would grow.
  void swap();
  // Whether a swap interval (vsync) was accepted; the driver may still ignore it (FramePacer).
  bool vsyncClaimed() const { return vsyncClaimed_; }
  // The display's refresh rate in Hz (60 when SDL does not know it).
  double refreshRate() const;
  SDL_Window* handle() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool ownsVideo_ = false;
  bool vsyncClaimed_ = false;
  void (*finish_)() = nullptr;  // glFinish, only where swaps present nowhere
};

}  // namespace tw
