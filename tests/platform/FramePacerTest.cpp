#include <gtest/gtest.h>

#include "engine/platform/FramePacer.h"

using tw::FramePacer;

namespace {

// Presents after `work` seconds of drawing, waiting whatever the pacer asks between frames;
// returns the times of the presents. The clock carries on from one call to the next.
double clockNow = 10.0;
std::vector<double> run(FramePacer& pacer, int frames, double work) {
  std::vector<double> presents;
  double& t = clockNow;
  for (int i = 0; i < frames; ++i) {
    t += work;
    presents.push_back(t);
    double wait = pacer.afterPresent(t);
    EXPECT_GE(wait, 0.0);
    t += wait;
  }
  return presents;
}

}  // namespace

TEST(FramePacer, CapsFastFramesAtTheRateWithoutVsync) {
  FramePacer pacer;
  pacer.configure(60.0, false);
  run(pacer, 1, 0.002);
  std::vector<double> p = run(pacer, 120, 0.002);
  EXPECT_TRUE(pacer.pacing());
  // Presents come a period apart, not 2 ms apart.
  EXPECT_NEAR((p.back() - p.front()) / double(p.size() - 1), 1.0 / 60.0, 1e-9);
}

TEST(FramePacer, SlowFramesAreNeitherDelayedNorFollowedByARush) {
  FramePacer pacer;
  pacer.configure(60.0, false);
  run(pacer, 10, 0.002);
  // A 100 ms hitch: the next frame starts at once, and the ones after keep the period
  // instead of running back to back to make up the lost deadlines.
  EXPECT_DOUBLE_EQ(pacer.afterPresent(100.0), 0.0);
  EXPECT_NEAR(pacer.afterPresent(100.002), 1.0 / 60.0 - 0.002, 1e-9);
}

TEST(FramePacer, TrustsHonouredVsyncAndPacesIgnoredVsync) {
  // Honoured: presents arrive at the display's rate by themselves; the pacer never waits.
  FramePacer honoured;
  honoured.configure(60.0, true);
  double t = 0.0;
  for (int i = 0; i < 90; ++i) EXPECT_DOUBLE_EQ(honoured.afterPresent(t += 1.0 / 60.0), 0.0);
  EXPECT_FALSE(honoured.pacing());

  // Claimed but ignored: after the judging window it paces, and stays pacing although the
  // paced presents then look like vsync.
  FramePacer ignored;
  ignored.configure(60.0, true);
  run(ignored, 40, 0.004);
  EXPECT_TRUE(ignored.pacing());
  std::vector<double> p = run(ignored, 100, 0.004);
  EXPECT_TRUE(ignored.pacing());
  EXPECT_NEAR((p.back() - p.front()) / double(p.size() - 1), 1.0 / 60.0, 1e-9);
}

TEST(FramePacer, OffWhenNoRate) {
  FramePacer pacer;
  pacer.configure(0.0, false);
  for (double t : {1.0, 1.001, 1.002}) EXPECT_DOUBLE_EQ(pacer.afterPresent(t), 0.0);
  EXPECT_FALSE(pacer.pacing());
}
