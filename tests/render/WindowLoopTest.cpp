// The real window loop under the offscreen driver: SDL events reach components as input, focus
// changes arrive as application pauses, a quit event ends the loop cleanly, and UI overlays land
// where their canvas says.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>

#include "DriverAllocations.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/WindowApp.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Renderer.h"

using namespace tw;

namespace {

// Plays a script of SDL events, one entry per frame, and records what the game side sees.
struct Script : Component {
  std::vector<std::function<void()>> perFrame;
  std::vector<std::string> seen;
  int frame = 0;
  void update() override {
    if (Input::touchCount() > 0) {
      Touch t = Input::getTouch(0);
      static const char* names[] = {"began", "moved", "stationary", "ended", "canceled"};
      seen.push_back(std::string("touch ") + names[int(t.phase)]);
    }
    if (Input::getKeyDown(Key::Space)) seen.push_back("space");
    if (frame < int(perFrame.size()) && perFrame[size_t(frame)]) perFrame[size_t(frame)]();
    ++frame;
  }
  void onApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
};

void push(SDL_Event e) { SDL_PushEvent(&e); }

SDL_Event windowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

SDL_Event fingerEvent(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = 42;
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.5f;
  return e;
}

int run(Engine& engine, const LaunchOptions& options) {
  DriverAllocations ignore;
  return runWindowed(engine, options);
}

}  // namespace

TEST(WindowLoopTest, EventsReachComponentsAndQuitEndsTheLoop) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Engine engine;
  GameObject* cam = GameObject::create("cam");
  cam->setTag("MainCamera");
  cam->addComponent<Camera>();
  Script& s = GameObject::create("script")->addComponent<Script>();
  SDL_Event space{};
  space.type = SDL_KEYDOWN;
  space.key.keysym.scancode = SDL_SCANCODE_SPACE;
  s.perFrame = {
      [] { push(fingerEvent(SDL_FINGERDOWN)); },
      nullptr,
      [] { push(fingerEvent(SDL_FINGERUP)); },
      nullptr,
      [&] { push(space); },
      [] { push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)); },
      [] { push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)); },
      [] {
        SDL_Event q{};
        q.type = SDL_QUIT;
        push(q);
      },
  };
  LaunchOptions options;
  options.frames = 100;
  options.width = 120;
  options.height = 200;
  if (run(engine, options) != 0) GTEST_SKIP() << "no OpenGL ES context under the offscreen video driver";
  // Events pushed during frame n are polled at the start of frame n + 1.
  std::vector<std::string> expected = {"touch began", "touch stationary", "touch ended", "space", "pause", "resume"};
  EXPECT_EQ(s.seen, expected);
  EXPECT_EQ(s.frame, 8);  // the quit ended the run long before 100 frames
  EXPECT_FALSE(engine.applicationPaused());
}

TEST(WindowLoopTest, OverlaysMapCanvasPixelsOntoTheFramebuffer) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Engine engine;
  GameObject* cam = GameObject::create("cam");  // a camera of our own keeps the demo road out
  cam->setTag("MainCamera");
  cam->addComponent<Camera>();
  DrawList2D list;
  list.canvasSize = {1080, 1920};
  list.addRect({0, 0}, {540, 480}, packColor({1, 0, 0, 1}));  // top-left quarter of the width, top quarter
  list.pushClip({540, 960, 1080, 1440});                       // a green rect clipped to its lower-right part
  list.addRect({0, 0}, {1080, 1920}, packColor({0, 1, 0, 1}));
  list.popClip();
  int id = Renderer::addOverlay([&] { return &list; });
  int nullId = Renderer::addOverlay([] { return nullptr; });  // a canvas with nothing to draw
  RgbImage image;
  engine.addPhaseHook(FramePhase::EndOfFrame, [&] { Screenshot::read(image); });
  LaunchOptions options;
  options.frames = 2;
  options.width = 216;
  options.height = 384;
  int code = run(engine, options);
  Renderer::removeOverlay(id);
  Renderer::removeOverlay(nullId);
  if (code != 0) GTEST_SKIP() << "no OpenGL ES context under the offscreen video driver";
  ASSERT_EQ(image.width, 216);
  ASSERT_EQ(image.height, 384);
  auto px = [&](int x, int y) {
    const uint8_t* p = &image.rgb[(size_t(y) * 216 + size_t(x)) * 3];
    return glm::ivec3(p[0], p[1], p[2]);
  };
  EXPECT_EQ(px(10, 10), glm::ivec3(255, 0, 0));     // top-left is red
  EXPECT_NE(px(150, 10), glm::ivec3(255, 0, 0));    // right of the red rect
  EXPECT_NE(px(10, 150), glm::ivec3(255, 0, 0));    // below it
  EXPECT_EQ(px(160, 240), glm::ivec3(0, 255, 0));   // inside the clip
  EXPECT_NE(px(50, 240), glm::ivec3(0, 255, 0));    // left of the clip
  EXPECT_NE(px(160, 330), glm::ivec3(0, 255, 0));   // below the clip
}

void resizeWithoutEvent(int w, int h) {
  SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), w, h);
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_WINDOWEVENT);
}

TEST(WindowLoopTest, TheViewportAndInterfaceFollowEveryChangeOfTheDrawableSize) {
  // A size change with no event for it, as full screen and back can give: the next frame draws
  // at the new size all the same.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Engine engine;
  GameObject* cam = GameObject::create("cam");
  cam->setTag("MainCamera");
  cam->addComponent<Camera>();
  auto& s = GameObject::create("script")->addComponent<Script>();
  std::vector<glm::ivec2> sizes;
  s.perFrame = {
      nullptr,
      [] { resizeWithoutEvent(300, 180); },
      nullptr,
      [] { resizeWithoutEvent(160, 240); },
      nullptr,
  };
  engine.addPhaseHook(FramePhase::Update, [&] { sizes.push_back({Screen::width(), Screen::height()}); });
  RgbImage image;
  engine.addPhaseHook(FramePhase::EndOfFrame, [&] { Screenshot::read(image); });
  LaunchOptions options;
  options.frames = 6;
  options.width = 120;
  options.height = 200;
  if (run(engine, options) != 0) GTEST_SKIP() << "no OpenGL ES context under the offscreen video driver";
  ASSERT_EQ(sizes.size(), 6u);
  EXPECT_EQ(sizes[1], glm::ivec2(120, 200));
  EXPECT_EQ(sizes[2], glm::ivec2(300, 180));  // the frame after the change
  EXPECT_EQ(sizes[4], glm::ivec2(160, 240));
  EXPECT_EQ(image.width, 160);
  EXPECT_EQ(image.height, 240);
}
