#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "src/scenes/TrackShapes.h"
#include "src/scenes/TrackTemplates.h"
#include "support/CharacterScene.h"

namespace tarnwick::testing {
namespace {

namespace shapes = track_shapes;

enum class Move { None, Jump, Slide };

// The obstacle models against the real runner, on a fresh road each time.
struct Road {
  Road() {
    registerTrackTemplates(s.engine().templates());
    s.gm().setTutorialShown(30);  // no swipe hints freezing the clock
  }
  void place(std::string_view name, float z) {
    tw::GameObject* o = s.engine().templates().instantiate(name, &s.obstacles().transform());
    o->transform().setPosition({0.0f, 0.0f, z});
  }
  // Runs the middle lane to 30 past z, making the move `lead` units before z; the highest the
  // runner got, or -1 when the run ended on the way.
  float runPast(float z, Move move, float lead) {
    bool moved = false;
    float highest = 0.0f;
    // Bounded in frames, not game time: a stopped clock must not hang the test.
    for (int frame = 0; frame < 60 * 30; ++frame) {
      float at = s.runner().transform().position().z;
      if (!moved && at >= z - lead) {
        if (move == Move::Jump) s.runner().onSwipeUp();
        if (move == Move::Slide) s.runner().onSwipeDown();
        moved = true;
      }
      highest = std::max(highest, s.y());
      if (s.state() != STATE::RUNNING || at > z + 30.0f) break;
      s.step();
    }
    return s.state() == STATE::RUNNING ? highest : -1.0f;
  }
  CharacterScene s;
};

TEST(TrackContent, EachObstacleIsPassedByItsMoveAndFatalWithout) {
  struct Case {
    std::string_view name;
    Move move;
    float lead;  // units before the obstacle at which the move is made
    bool survives;
  };
  const std::vector<Case> cases = {
      {shapes::kBarrierLow, Move::Jump, 2.5f, true},   {shapes::kBarrierLow, Move::None, 0.0f, false},
      {shapes::kBarrierLow, Move::Slide, 1.0f, false}, {shapes::kBarrierHigh, Move::Slide, 1.5f, true},
      {shapes::kBarrierHigh, Move::None, 0.0f, false}, {shapes::kBarrierHigh, Move::Jump, 2.5f, false},
      {shapes::kVan, Move::None, 0.0f, false},         {shapes::kVan, Move::Jump, 2.5f, false},
      {shapes::kCar, Move::None, 0.0f, false},         {shapes::kCandyLine, Move::None, 0.0f, true},
      {shapes::kBlank, Move::None, 0.0f, true},
  };
  for (const Case& c : cases) {
    Road road;
    road.place(c.name, 40.0f);
    EXPECT_EQ(road.runPast(40.0f, c.move, c.lead) >= 0.0f, c.survives)
        << c.name << " with move " << static_cast<int>(c.move);
  }
}

TEST(TrackContent, TheRampLeadsOntoTheWagonRoofAndDownAgain) {
  Road road;
  road.place(shapes::kTruckRamp, 40.0f);
  road.place(shapes::kWagon, 40.0f + shapes::kRampLength);
  float highest = road.runPast(40.0f, Move::None, 0.0f);  // on to 9 past the end of the roof
  ASSERT_GE(highest, 0.0f) << "the ramp or the roof stopped the runner";
  EXPECT_GT(highest, shapes::kWagonHeight - 0.2f);
  EXPECT_LT(road.s.y(), 0.3f);  // back on the road
}

TEST(TrackContent, AWagonMetFromTheRoadIsFatalEvenJumping) {
  Road road;
  road.place(shapes::kWagon, 40.0f);
  EXPECT_LT(road.runPast(40.0f, Move::Jump, 2.5f), 0.0f);
}

}  // namespace
}  // namespace tarnwick::testing
