#pragma once
// Draws a test's engine through the real window loop (SDL's offscreen driver unless
// SDL_VIDEODRIVER says otherwise) for options.frames frames and writes the last one as a PNG
// in the test temp dir, for a person to look at. False when no window could be made on this
// machine: the caller skips.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/CommandLine.h"
#include "engine/platform/WindowApp.h"
#include "engine/ui/UiSystem.h"
#include "render/DriverAllocations.h"

namespace tw::test {

inline bool drawToPng(Engine& engine, const std::string& file, LaunchOptions options) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  options.headless = false;
  options.screenshot = (std::filesystem::path(::testing::TempDir()) / file).string();
  std::filesystem::remove(options.screenshot);
  int status = 0;
  {
    DriverAllocations ignore;
    status = runWindowed(engine, options);
  }
  UiSystem::reset();
  if (status != 0) return false;
  EXPECT_TRUE(std::filesystem::exists(options.screenshot)) << options.screenshot;
  std::printf("screenshot: %s\n", options.screenshot.c_str());
  return true;
}

// The usual portrait window for a number of frames.
inline LaunchOptions frames(int count, int width = 540, int height = 960) {
  LaunchOptions options;
  options.frames = count;
  options.width = width;
  options.height = height;
  return options;
}

}  // namespace tw::test
