#pragma once
// The windowed app loop: SDL events into Input, app pause and resume, engine frames with real
// time (or the fixed step when a frame or time limit is given), render, present. The loop lives
// in the render module (engine/render/WindowApp.cpp) because it owns the renderer.

#include "engine/core/Engine.h"
#include "engine/platform/CommandLine.h"

namespace tw {

// Returns the process exit code: 0 after a clean quit, 1 when no window or context could be made.
int runWindowed(Engine& engine, const LaunchOptions& options);

}  // namespace tw
