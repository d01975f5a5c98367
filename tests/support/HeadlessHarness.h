#pragma once
// Runs the engine headless for a test: fixed frame step, seeded random, a private data and
// cache directory (removed afterwards) with the settings store opened in it, and every log
// line captured. Game-specific helpers live beside this file and build on it.
//
//   HeadlessHarness h;
//   h.registerGame();
//   h.loadScene(1);
//   h.advance(6.0f);
//   EXPECT_TRUE(h.log().contains("..."));
//   EXPECT_EQ(h.store().getInt("highscore"), 0);

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/KeyValueStore.h"

class HeadlessHarness {
 public:
  struct Options {
    float step = 1.0f / 60.0f;
    uint32_t seed = 1;
    // Register the game's scenes at construction (and again after relaunch()).
    bool registerGame = false;
  };

  HeadlessHarness() : HeadlessHarness(Options{}) {}
  explicit HeadlessHarness(Options options);
  ~HeadlessHarness();
  HeadlessHarness(const HeadlessHarness&) = delete;
  HeadlessHarness& operator=(const HeadlessHarness&) = delete;

  tw::Engine& engine() { return *engine_; }
  tw::LogCapture& log() { return log_; }
  tw::KeyValueStore& store() { return tw::KeyValueStore::shared(); }
  float frameStep() const { return options_.step; }

  const std::filesystem::path& dataDir() const { return dataDir_; }
  std::filesystem::path dataPath(const std::string& name) const { return dataDir_ / name; }
  const std::filesystem::path& cacheDir() const { return cacheDir_; }

  // tarnwick::registerGame with these launch options (headless, this seed and step).
  void registerGame();
  tw::LaunchOptions launchOptions() const;
  // Loads a scene at once, as the app does at start-up.
  void loadScene(int buildIndex);

  // Runs n frames of one fixed step each. Input injected between calls lands in the next frame.
  void step(int frames = 1);
  // Runs enough frames to cover `seconds` of real time (rounded up to whole frames).
  void advance(float seconds);
  // Steps until pred() holds, at most maxFrames; true if it came to hold.
  bool stepUntil(const std::function<bool()>& pred, int maxFrames = 60 * 60);

  // A fresh app launch over the same data directory: the engine and every scene go, the store
  // is closed and reopened, a new engine starts (with the game registered if it was).
  void relaunch();

 private:
  void startEngine();
  void stopEngine();

  Options options_;
  tw::LogCapture log_;
  std::filesystem::path root_;
  std::filesystem::path dataDir_;
  std::filesystem::path cacheDir_;
  std::unique_ptr<tw::Engine> engine_;
  bool gameRegistered_ = false;
};
