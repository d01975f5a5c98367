// runWindowed (declared in engine/platform/WindowApp.h): the SDL loop around the engine frame.

#include "engine/platform/WindowApp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <chrono>
#include <map>
#include <thread>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/FileWriter.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/SdlInput.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/DemoScene.h"
#include "engine/render/Renderer.h"

namespace tw {

namespace {

void persist() {
  FileWriter::shared().flush();
  KeyValueStore::shared().flushPendingWrites();
}

// Focus and visibility decide whether the game is paused; each change is reported once.
class Lifecycle {
 public:
  explicit Lifecycle(Engine& e) : engine_(e) {}
  void focus(bool f) { focused_ = f; update(); }
  void minimise(bool m) { minimised_ = m; update(); }
  void background(bool b) { background_ = b; update(); }
  bool minimised() const { return minimised_ || background_; }
  bool paused() const { return reported_; }

 private:
  void update() {
    bool paused = !focused_ || minimised_ || background_;
    if (paused == reported_) return;
    reported_ = paused;
    engine_.sendApplicationPause(paused);
    // A phone app sent to the background may be killed without another word: what the game
    // saved goes to disk now (the pause handlers above may have saved more).
    if (paused) persist();
  }
  Engine& engine_;
  bool focused_ = true, minimised_ = false, background_ = false, reported_ = false;
};

struct Loop {
  Loop(Engine& e, const LaunchOptions& o, const std::function<int()>* l) : engine(e), options(o), load(l) {}
  Engine& engine;
  const LaunchOptions& options;
  const std::function<int()>* load;
  Window window;
  Renderer renderer;
  SdlInput input;
  Lifecycle lifecycle{engine};
  std::map<SDL_JoystickID, SDL_GameController*> pads;
  bool running = true;

  void resized() {
    glm::ivec2 d = window.drawableSize();
    Screen::setSize(d.x, d.y);
    input.setPixelScale(window.pixelScale());
  }

  void openPad(int index) {
    if (!SDL_IsGameController(index)) return;
    if (SDL_GameController* c = SDL_GameControllerOpen(index))
      pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
  }

  void windowEvent(const SDL_WindowEvent& w) {
    // Events still queued from an earlier window of this process are not about ours.
    if (w.windowID != 0 && w.windowID != SDL_GetWindowID(window.handle())) return;
    switch (w.event) {
      case SDL_WINDOWEVENT_FOCUS_LOST:
        input.cancelAll();
        lifecycle.focus(false);
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED: lifecycle.focus(true); break;
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN:
        input.cancelAll();
        lifecycle.minimise(true);
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_EXPOSED: lifecycle.minimise(false); break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESIZED: resized(); break;
      case SDL_WINDOWEVENT_CLOSE: running = false; break;
      default: break;
    }
  }

  void poll() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT: running = false; break;
        case SDL_WINDOWEVENT: windowEvent(e.window); break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
          input.cancelAll();
          lifecycle.background(true);
          break;
        case SDL_APP_DIDENTERFOREGROUND: lifecycle.background(false); break;
        case SDL_CONTROLLERDEVICEADDED: openPad(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED:
          if (auto it = pads.find(e.cdevice.which); it != pads.end()) {
            SDL_GameControllerClose(it->second);
            pads.erase(it);
          }
          break;
        case SDL_KEYDOWN:
          if (!e.key.repeat && (e.key.keysym.scancode == SDL_SCANCODE_F11 ||
                                (e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
            window.toggleFullscreen();
            resized();
          }
          input.handle(e);
          break;
        default: input.handle(e); break;
      }
    }
  }

  // Pictures of motion: a numbered shot each time the game clock passes the next mark.
  int burstTaken = 0;
  void burstShot() {
    if (options.screenshotEvery <= 0 || options.screenshot.empty() || burstTaken >= options.screenshotCount) return;
    const double every = options.screenshotEvery / 1000.0;
    const double next = options.screenshotFrom + every * burstTaken;
    if (Time::timeAsDouble() + 1e-6 < next) return;
    std::string name = options.screenshot;
    const size_t dot = name.rfind('.');
    const size_t slash = name.find_last_of("/\\");
    char number[16];
    std::snprintf(number, sizeof number, "-%03d", burstTaken);
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) name += std::string(number) + ".png";
    else name.insert(dot, number);
    Screenshot::capture(name);
    // Skipped marks (a long frame) are not made up: one picture per frame at most.
    while (burstTaken < options.screenshotCount && options.screenshotFrom + every * burstTaken <= Time::timeAsDouble() + 1e-6)
      ++burstTaken;
  }

  int run() {
    bool fixed = options.frames > 0 || options.seconds > 0.0;
    float step = options.step > 0.0f && std::isfinite(options.step) ? options.step : 1.0f / 60.0f;
    int64_t limit = options.frames > 0 ? options.frames
                    : options.seconds > 0.0 ? int64_t(std::ceil(options.seconds / double(step)))
                                            : -1;
    if (!window.open("Tarnwick", options.width, options.height, !fixed)) return 1;
    if (!renderer.init()) return 1;
    resized();
    if (load && *load) {
      // Something on screen at once, before the scene exists; then build it and draw one frame
      // unseen, so the driver compiles its shader variants and takes the models now, not in
      // the first frames the player sees.
      renderer.clear(Screen::width(), Screen::height());
      window.swap();
      if (int code = (*load)()) return code;
      renderer.warmUp(Screen::width(), Screen::height());
      renderer.clear(Screen::width(), Screen::height());
    }
    bool padsReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (padsReady)
      for (int i = 0; i < SDL_NumJoysticks(); ++i) openPad(i);

    if (engine.scenes().sceneCount() == 0 && !Camera::main()) {
      Log::info("App: no scenes registered; showing the demonstration road");
      Engine::BuildScope scope;
      DemoScene::build();
    }

    // Real-time runs never draw faster than the display; fixed-step runs go flat out unless capped.
    FramePacer pacer;
    pacer.configure(options.fps > 0 ? double(options.fps) : fixed ? 0.0 : window.refreshRate(), window.vsyncClaimed());
    auto seconds = [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); };

    int hook = engine.addPhaseHook(FramePhase::Render, [this] { renderer.render(Screen::width(), Screen::height()); });
    Uint64 last = SDL_GetPerformanceCounter();
    const double ticks = double(SDL_GetPerformanceFrequency());
    int64_t frames = 0;
    while (running && !engine.quitRequested() && (limit < 0 || frames < limit)) {
      Input::beginFrame();
      poll();
      if (!running) break;
      // Full screen and back, or a display change, may resize the drawable without a size event
      // (or before one): the viewport and the interface follow it whenever it differs.
      if (window.drawableSize() != glm::ivec2(Screen::width(), Screen::height())) resized();
      Uint64 now = SDL_GetPerformanceCounter();
      float dt = fixed ? step : float(double(now - last) / ticks);
      last = now;
      if (lifecycle.paused() && !fixed) {
        // Focus lost or hidden: the game holds still, as a phone app sent to the background
        // does; a covered window is still redrawn so it never shows garbage.
        if (!lifecycle.minimised()) {
          renderer.render(Screen::width(), Screen::height());
          window.swap();
        }
        SDL_WaitEventTimeout(nullptr, 100);
        last = SDL_GetPerformanceCounter();  // no catch-up step on return
        pacer.reset();
        continue;
      }
      engine.frame(std::clamp(dt, 0.0f, 0.25f));
      ++frames;
      bool lastFrame = limit >= 0 && frames >= limit;
      burstShot();
      if (lastFrame && !options.screenshot.empty()) Screenshot::capture(options.screenshot);
      window.swap();
      if (double wait = pacer.afterPresent(seconds()); wait > 0.0)
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    if (limit < 0 && !options.screenshot.empty()) {
      renderer.render(Screen::width(), Screen::height());
      Screenshot::capture(options.screenshot);
    }
    engine.removePhaseHook(hook);
    for (auto& [id, pad] : pads) SDL_GameControllerClose(pad);
    pads.clear();
    if (padsReady) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    return 0;
  }
};

}  // namespace

int runWindowed(Engine& engine, const LaunchOptions& options) { return runWindowed(engine, options, {}); }

int runWindowed(Engine& engine, const LaunchOptions& options, const std::function<int()>& load) {
  Loop loop(engine, options, &load);
  int code = loop.run();
  persist();
  Input::reset();
  return code;
}

}  // namespace tw
