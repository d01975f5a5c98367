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
  void swap();
  SDL_Window* handle() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool ownsVideo_ = false;
};

}  // namespace tw
