#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HeadlessHarness.h"
#include "engine/core/Log.h"
#include "src/scenes/GameSetup.h"

namespace {

// One launch of the game with the bot playing: the game scene loaded, `seconds` of play, and
// every line the run wrote.
std::vector<std::string> playedLog(uint32_t seed, float seconds) {
  HeadlessHarness h{HeadlessHarness::Options{1.0f / 60.0f, seed, false}};
  tw::LaunchOptions options = h.launchOptions();
  options.autopilot = true;
  tarnwick::registerGame(h.engine(), options);
  // The scene as the app builds it, whatever an earlier test in this process chose.
  const tarnwick::GameSceneOptions saved = tarnwick::gameSceneOptions();
  tarnwick::gameSceneOptions() = tarnwick::GameSceneOptions{};
  h.loadScene(1);
  h.advance(seconds);
  tarnwick::gameSceneOptions() = saved;
  // Lines that name a stored file carry the path, and each launch has a data directory of its own.
  std::vector<std::string> lines = h.log().texts();
  const std::string dataDir = h.dataDir().string();
  for (std::string& line : lines)
    for (size_t at = line.find(dataDir); at != std::string::npos; at = line.find(dataDir, at))
      line.replace(at, dataDir.size(), "<data>");
  return lines;
}

// The second run in a process must start as the first did: no state left over in the process
// (scenery counters, object numbering) and no addresses in the log.
TEST(Determinism, TwoRunsWithOneSeedInOneProcessWriteTheSameLog) {
  const std::vector<std::string> first = playedLog(11, 75.0f);
  const std::vector<std::string> second = playedLog(11, 75.0f);

  // The run reached what used to differ: the road's scenery and a magnet pulling candies.
  auto has = [&](std::string_view part) {
    for (const std::string& line : first)
      if (line.find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("Render new segment "));
  EXPECT_TRUE(has("Start candy attract ")) << "no magnet in this run: choose a seed that reaches one";

  const size_t n = std::min(first.size(), second.size());
  for (size_t i = 0; i < n; ++i)
    ASSERT_EQ(first[i], second[i]) << "the runs part at line " << i << " of " << first.size();
  EXPECT_EQ(first.size(), second.size());
}

}  // namespace
