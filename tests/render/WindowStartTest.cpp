// Start-up in a window: the window exists and has shown a frame before the scene is built, the
// scene built by load() then runs, and a load that fails ends the run with its code.

#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL.h>

#include "DriverAllocations.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/WindowApp.h"
#include "engine/render/Camera.h"

using namespace tw;

namespace {

struct Counter : Component {
  int updates = 0;
  void update() override { ++updates; }
};

}  // namespace

TEST(WindowStart, TheWindowShowsBeforeLoadBuildsTheSceneAndAFailedLoadEndsTheRun) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  LaunchOptions options;
  options.frames = 3;
  options.width = 90;
  options.height = 160;

  {
    Engine engine;
    Counter& early = GameObject::create("early")->addComponent<Counter>();
    int loads = 0, updatesAtLoad = -1;
    bool windowAtLoad = false;
    Counter* built = nullptr;
    DriverAllocations ignore;
    int code = runWindowed(engine, options, [&] {
      ++loads;
      windowAtLoad = SDL_GL_GetCurrentWindow() != nullptr && SDL_GL_GetCurrentContext() != nullptr;
      updatesAtLoad = early.updates;
      GameObject* cam = GameObject::create("cam");
      cam->setTag("MainCamera");
      cam->addComponent<Camera>();
      built = &cam->addComponent<Counter>();
      return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(windowAtLoad);
    EXPECT_EQ(updatesAtLoad, 0);  // no game frame before the scene exists
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->updates, 3);
  }
  {
    Engine engine;
    Counter& early = GameObject::create("early")->addComponent<Counter>();
    DriverAllocations ignore;
    EXPECT_EQ(runWindowed(engine, options, [] { return 3; }), 3);
    EXPECT_EQ(early.updates, 0);
  }
}
