#pragma once
// The tarnwick executable's flags.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/UtcDate.h"

namespace tw {

struct LaunchOptions {
  bool headless = false;
  int frames = 0;        // 0: not given
  double seconds = 0.0;  // 0: not given
  float step = 1.0f / 60.0f;
  std::optional<uint32_t> seed;
  std::string dataDir;
  int scene = -1;  // -1: the game's default
  std::string logFile;
  bool verbose = false;
  bool autopilot = false;
  // Chance per obstacle, 0..1, that the autopilot misjudges it (soaks pass through crashes).
  float autopilotErrors = 0.0f;
  std::string screenshot;
  // A burst: from screenshotFrom game seconds, a PNG every screenshotEvery ms of game clock,
  // numbered after the --screenshot name (shot.png -> shot-000.png ...), at most screenshotCount.
  int screenshotEvery = 0;  // ms; 0: no burst
  double screenshotFrom = 0.0;
  int screenshotCount = 40;
  // Frame-rate cap for the window, 0: the display's refresh (real-time runs), uncapped (--frames/--seconds).
  int fps = 0;
  // --daily YYYY-MM-DD: straight into the daily run of that (UTC) day.
  std::optional<UtcDate> daily;
  int width = 540;
  int height = 960;
  bool help = false;
  // Set when the arguments are unusable; the caller prints it with usage() and exits with 2.
  std::string error;
};

LaunchOptions parseCommandLine(int argc, const char* const* argv);
std::string usage(const char* program = "tarnwick");

}  // namespace tw
