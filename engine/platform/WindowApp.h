#pragma once
// The windowed app loop: SDL events into Input, app pause and resume, engine frames with real
// time (or the fixed step when a frame or time limit is given), render, present. The loop lives
// in the render module (engine/render/WindowApp.cpp) because it owns the renderer.

#include <functional>

#include "engine/core/Engine.h"
#include "engine/platform/CommandLine.h"

namespace tw {

// Returns the process exit code: 0 after a clean quit, 1 when no window or context could be made.
int runWindowed(Engine& engine, const LaunchOptions& options);

// The same, for an app that builds its scene only once the window shows: the window opens and
// presents a plain first frame, then load() runs (register, build the first scene) and one frame
// is drawn unseen so shaders and models are ready before the first real frame. A load() that
// returns a non-zero code ends the run with it.
int runWindowed(Engine& engine, const LaunchOptions& options, const std::function<int()>& load);

}  // namespace tw
