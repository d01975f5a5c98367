// The tarnwick executable: a window, or a fixed-step headless run for tests, soaks and
// benchmarks that ends with one summary line on stdout.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundRecipes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/FileWriter.h"
#include "engine/platform/Input.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Screen.h"
#include "engine/platform/WindowApp.h"
#include "engine/render/Font.h"
#include "src/scenes/GameSetup.h"

namespace {

constexpr int kDefaultStartScene = 0;  // the main menu; --scene 1 opens straight into a run
constexpr int kGameScene = 1;
constexpr int kDefaultHeadlessFrames = 600;

int runHeadless(tw::Engine& engine, const tw::LaunchOptions& options) {
  int64_t frames = kDefaultHeadlessFrames;
  if (options.frames > 0) {
    frames = options.frames;
  } else if (options.seconds > 0.0) {
    // A hair under so 1 s at 1/60 is 60 frames, not 61 from rounding.
    frames = static_cast<int64_t>(std::ceil(options.seconds / options.step - 1e-6));
  }

  const auto start = std::chrono::steady_clock::now();
  int64_t ran = 0;
  while (ran < frames && !engine.quitRequested()) {
    engine.frame(options.step);
    // Anything injected (the autopilot) lands in the next frame, as window events would.
    tw::Input::beginFrame();
    ++ran;
  }
  const double wallMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

  std::string line = "frames=" + std::to_string(ran);
  char buf[96];
  std::snprintf(buf, sizeof buf, " wall_ms=%.1f ms_per_frame=%.4f", wallMs, ran > 0 ? wallMs / ran : 0.0);
  line += buf;
  if (auto& summary = tarnwick::runSummary()) {
    const std::string extra = summary();
    if (!extra.empty()) line += " " + extra;
  }
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const tw::LaunchOptions options = tw::parseCommandLine(argc, argv);
  if (!options.error.empty()) {
    std::fprintf(stderr, "tarnwick: %s\n%s", options.error.c_str(), tw::usage().c_str());
    return 2;
  }
  if (options.help) {
    std::printf("%s", tw::usage().c_str());
    return 0;
  }

  tw::Log::setVerbose(options.verbose);
  if (!options.logFile.empty() && !tw::Log::setFile(options.logFile)) {
    std::fprintf(stderr, "tarnwick: --log: cannot open \"%s\" for writing\n", options.logFile.c_str());
    return 2;
  }
  if (!options.dataDir.empty()) tw::Paths::setDataDir(options.dataDir);
  tw::Screen::setSize(options.width, options.height);

  tw::KeyValueStore::shared().open(tw::Paths::dataPath("settings.sqlite"));
  tw::Random::seed(options.seed ? *options.seed : std::random_device{}());

  // The game's sounds and the UI fonts are made while the window opens.
  if (!options.headless) {
    tw::synth::prepareInBackground();
    tw::Font::prepareInBackground();
  }

  int status = 0;
  {
    tw::Engine engine;
    // Registering builds templates and the first scene builds the rest; in a window that waits
    // until the window shows its first frame.
    auto load = [&]() -> int {
      // Headless runs never open a device; a window without one plays silently (one log line).
      tw::AudioSystem::init(options.headless);
      tarnwick::registerGame(engine, options);
      // --daily goes straight into the run; the persistent GameManager carries the day there.
      const int startScene = options.scene >= 0 ? options.scene : options.daily ? kGameScene : kDefaultStartScene;
      if (!engine.scenes().hasScene(startScene)) {
        std::fprintf(stderr, "tarnwick: --scene: there is no scene %d\n", startScene);
        return 2;
      }
      engine.scenes().loadSceneNow(startScene);
      return 0;
    };
    if (options.headless) {
      status = load();
      if (status == 0) status = runHeadless(engine, options);
    } else {
      status = tw::runWindowed(engine, options, load);
    }
  }
  tw::AudioSystem::shutdown();
  // Saves still queued are written before the process ends.
  tw::FileWriter::shared().flush();
  tw::KeyValueStore::shared().close();
  tw::Log::setFile("");
  return status;
}
