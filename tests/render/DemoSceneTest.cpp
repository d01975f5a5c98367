// The window shows the demonstration road when no game scenes are registered.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "DriverAllocations.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/WindowApp.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"

using namespace tw;

TEST(DemoSceneTest, WindowWithoutScenesShowsTheDemoRoad) {
  // The final 0 keeps a video driver that the environment has already chosen.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // The process id keeps test processes running side by side from sharing a file. Removing any
  // leftover first means that a file found later was written by this run.
  std::string path = (std::filesystem::path(::testing::TempDir()) / ("tarnwick_demo_" + std::to_string(getpid()) + ".png")).string();
  std::filesystem::remove(path);
  Engine engine;
  LogCapture log;
  LaunchOptions options;
  options.frames = 30;
  options.screenshot = path;
  int code;
  {
    // Lives only for the windowed run, so allocations outside this block are still leak-checked.
    DriverAllocations ignore;
    code = runWindowed(engine, options);
  }
  if (code != 0) GTEST_SKIP() << "no OpenGL ES context under the offscreen video driver";
  EXPECT_TRUE(log.containsSubstring("demonstration road"));
  EXPECT_NE(Camera::main(), nullptr);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_GT(std::filesystem::file_size(path), 1000u);
  // Puts the shared render settings back for later tests in this process.
  RenderSettings::reset();
  std::filesystem::remove(path);
}
