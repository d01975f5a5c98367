/*
 * Starts and stops an engine inside a throwaway directory and moves it forward in whole frames of
 * fixed length. Construction and relaunch share startEngine, destruction and relaunch share
 * stopEngine, so the process-wide input state and settings store are handled the same way each
 * time. A relaunch keeps the directory, which is how saved data reaches the next engine.
 */
#include "HeadlessHarness.h"

#include <stdlib.h>

#include <cmath>
#include <stdexcept>
#include <system_error>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/FileWriter.h"
#include "engine/platform/Input.h"
#include "engine/platform/Paths.h"
#include "engine/services/NotificationScheduler.h"
#include "engine/services/RealtimeDatabase.h"
#include "engine/services/ShareSheet.h"
#include "src/scenes/GameSetup.h"

namespace fs = std::filesystem;

HeadlessHarness::HeadlessHarness(Options options) : options_(options) {
  std::string pattern = (fs::temp_directory_path() / "tarnwick-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("HeadlessHarness: cannot create a temporary directory");
  root_ = pattern;
  dataDir_ = root_ / "data";
  cacheDir_ = root_ / "cache";
  fs::create_directories(dataDir_);
  fs::create_directories(cacheDir_);
  tw::Paths::setDataDir(dataDir_.string());
  tw::Paths::setCacheDir(cacheDir_.string());
  startEngine();
  if (options_.registerGame) registerGame();
}

HeadlessHarness::~HeadlessHarness() {
  // Must come before the directory is removed, because stopping still flushes queued saves into
  // it.
  stopEngine();
  tw::Paths::setDataDir("");
  tw::Paths::setCacheDir("");
  std::error_code ec;
  // The error_code overload reports failure without throwing, which matters in a destructor.
  fs::remove_all(root_, ec);
}

void HeadlessHarness::startEngine() {
  tw::KeyValueStore::shared().open((dataDir_ / "settings.sqlite").string());
  tw::Random::seed(options_.seed);
  tw::Input::reset();
  engine_ = std::make_unique<tw::Engine>();
}

void HeadlessHarness::stopEngine() {
  // The engine first: components may still write settings as they are destroyed.
  engine_.reset();
  tw::Input::reset();
  tw::Time::reset();
  // Saves still queued land in this directory, as a normal exit would write them.
  tw::FileWriter::shared().flush();
  tw::KeyValueStore::shared().close();
  // The plain services keep their stores open in this data directory; the next launch (or the
  // next test's directory) gets fresh ones that read from disk again.
  tw::NotificationScheduler::setShared(nullptr);
  tw::RealtimeDatabase::setShared(nullptr);
  tw::ShareSheet::setShared(nullptr);
}

tw::LaunchOptions HeadlessHarness::launchOptions() const {
  tw::LaunchOptions o;
  o.headless = true;
  o.step = options_.step;
  o.seed = options_.seed;
  o.dataDir = dataDir_.string();
  return o;
}

void HeadlessHarness::registerGame() {
  tarnwick::registerGame(*engine_, launchOptions());
  gameRegistered_ = true;
}

void HeadlessHarness::loadScene(int buildIndex) { engine_->scenes().loadSceneNow(buildIndex); }

void HeadlessHarness::step(int frames) {
  for (int i = 0; i < frames; ++i) {
    engine_->frame(options_.step);
    // Runs after the frame, so input injected between calls is still there when the next frame
    // reads it.
    tw::Input::beginFrame();
  }
}

void HeadlessHarness::advance(float seconds) {
  if (!(seconds > 0.0f)) return;
  // The slack keeps rounding error from costing an extra frame: a quotient of 6.00001 gives 6
  // frames, 6.5 gives 7.
  step(static_cast<int>(std::ceil(seconds / options_.step - 1e-4f)));
}

bool HeadlessHarness::stepUntil(const std::function<bool()>& pred, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (pred()) return true;
    step();
  }
  // Checks the result of the last step too; with maxFrames 0 this is the only test.
  return pred();
}

void HeadlessHarness::relaunch() {
  // Read before the flag is cleared below; registerGame sets it again for the new engine.
  const bool registered = gameRegistered_;
  stopEngine();
  startEngine();
  gameRegistered_ = false;
  if (registered) registerGame();
}
