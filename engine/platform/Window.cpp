/*
 * Owns the SDL window, its OpenGL ES context and, when nothing else had started it, SDL's video
 * subsystem. open builds them in dependency order and hands any failure after that start to close,
 * which takes down whatever exists. The size, scale and refresh queries fall back to usable values
 * while no window is open.
 */
#include "engine/platform/Window.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace tw {

Window::~Window() { close(); }

bool Window::open(const std::string& title, int width, int height, bool vsync) {
  if (window_) return true;
  // If video is already running, ownsVideo_ stays false and close leaves it running for whoever
  // started it.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      Log::error("Window: SDL video failed to start: ", SDL_GetError());
      return false;
    }
    ownsVideo_ = true;
  }
  // SDL reads these attributes when it creates the window and context, so they must be set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // the mouse stands in for a touch our own way
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // and fingers must not double as mouse clicks

  width = std::clamp(width, 64, 8192);
  height = std::clamp(height, 64, 8192);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window_) {
    Log::error("Window: could not create the window: ", SDL_GetError());
    close();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    Log::error("Window: could not create an OpenGL ES 3.0 context: ", SDL_GetError());
    close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // Adaptive vsync where the driver has it, else plain vsync.
  if (vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!vsync) SDL_GL_SetSwapInterval(0);
  // Read back from the driver, since both requests above can be refused.
  vsyncClaimed_ = vsync && SDL_GL_GetSwapInterval() != 0;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
    finish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
  return true;
}

void Window::close() {
  // The context goes before its window and video goes last. Clearing each handle makes a second
  // close do nothing, and lets open start again.
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  finish_ = nullptr;
  vsyncClaimed_ = false;
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  ownsVideo_ = false;
}

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  return {std::max(w, 1), std::max(h, 1)};
}

glm::vec2 Window::pixelScale() const {
  if (!window_) return glm::vec2(1.0f);
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  glm::ivec2 d = drawableSize();
  // A window 540 points wide with 1080 drawable pixels gives 2. A side reported as zero gives 1
  // instead of a division by zero.
  return {w > 0 ? float(d.x) / float(w) : 1.0f, h > 0 ? float(d.y) / float(h) : 1.0f};
}

bool Window::fullscreen() const {
  // SDL's desktop flag includes the plain fullscreen bit, so either kind of fullscreen counts.
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::toggleFullscreen() {
  if (!window_) return;
  SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::swap() {
  if (!window_) return;
  if (finish_) finish_();
  SDL_GL_SwapWindow(window_);
}

double Window::refreshRate() const {
  SDL_DisplayMode mode{};
  // SDL reports a rate of 0 when it does not know it, and that falls through to 60.
  if (window_ && SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60.0;
}

}  // namespace tw
