// What a capsule move reports, case by case: the semantics the runner's rules rest on.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PhysicsScene.h"

using namespace tw;
using namespace physics_test;

namespace {

constexpr float kRun = 10.0f * kFrame;  // forward units per frame at 10 units/s
// The table below reads this during static initialisation, which runs in order within a source
// file, so it must stay defined above kCases.
const float kSkin = CharacterController{}.skinWidth;

// One row of the table: a scene, a starting pose and a constant displacement, then what the flags
// and the final pose must look like.
struct MoveCase {
  const char* name;
  std::function<void(TestScene&)> build;
  glm::vec3 feet;                  // where the runner starts
  bool lowered;                    // the slide capsule (height 0.5, centre 0.3)
  glm::vec3 perFrame;              // displacement of every move
  int frames;
  // Compared with the flags of the whole run ORed together, so the bits may come from different
  // frames; kCollisionNone demands nothing.
  uint32_t mustSee;                // flags that some move reports
  // Compared with each frame separately, so a single stray contact fails the row. A flag in
  // neither mask is tolerated.
  uint32_t never;                  // flags that no move may report
  std::function<void(const CharacterController&)> check;  // the final state
};

// Lets GoogleTest print a row by its name in failure messages.
std::ostream& operator<<(std::ostream& os, const MoveCase& c) { return os << c.name; }

// Foremost z of the capsule; this holds because the runner's centre has no z offset.
float front(const CharacterController& cc) { return cc.transform().position().z + cc.radius; }
float feetY(const CharacterController& cc) { return cc.transform().position().y; }

const MoveCase kCases[] = {
    {"IntoBoxFace",
     [](TestScene& s) {
       s.road(1, 40.0f);
       // The near face is at z = 5.5 - 0.5 = 5. The 40 moves ask for about 6.7 units, so the
       // runner reaches it and keeps pushing.
       s.box("wall", {0.0f, 0.5f, 5.5f}, {2.0f, 1.0f, 1.0f}, kObstacleLayer);
     },
     {0, kSkin, 0}, false, {0, 0, kRun}, 40, kCollisionSides, kCollisionAbove | kCollisionBelow,
     [](const CharacterController& cc) {
       EXPECT_LE(front(cc), 5.0f);
       // The gap left in front of the wall may be the skin width plus 1 cm, so stopping far short
       // fails as well.
       EXPECT_GT(front(cc), 5.0f - kSkin - 0.01f);
     }},
    {"AlongSeamedFloor",
     [](TestScene& s) { s.road(14, 2.0f); },
     {0, kSkin, 0.5f}, false, {0, 0, kRun}, 120, kCollisionNone, kCollisionSides | kCollisionAbove,
     [](const CharacterController& cc) {
       // 120 moves of 1/6 unit from 0.5 lead to 20.5, so hardly any distance may be lost at the
       // seams. The road ends at 23.
       EXPECT_GT(cc.transform().position().z, 20.0f);
       EXPECT_NEAR(feetY(cc), kSkin, 0.01f);
     }},
    {"AlongSeamedFloorWithGravity",
     [](TestScene& s) { s.road(14, 2.0f); },
     {0, kSkin + 0.05f, 0.5f}, false, {0, -5.0f * kFrame, kRun}, 120, kCollisionBelow, kCollisionSides | kCollisionAbove,
     [](const CharacterController& cc) {
       EXPECT_GT(cc.transform().position().z, 20.0f);
       // Each move also asks for 0.083 downwards, yet the feet must settle at skin height and not
       // sink.
       EXPECT_NEAR(feetY(cc), kSkin, 0.01f);
     }},
    {"AcrossSeamWithLip",  // the next segment sits 5 mm higher
     [](TestScene& s) {
       s.box("a", {0, -0.5f, 2.5f}, {9, 1, 5});
       // The top is at -0.495 + 0.5 = 0.005. The moves are purely horizontal, so the required
       // below flag has to come from meeting this lip.
       s.box("b", {0, -0.495f, 7.5f}, {9, 1, 5});
     },
     {0, kSkin, 0.5f}, false, {0, 0, kRun}, 40, kCollisionBelow, kCollisionSides | kCollisionAbove,
     [](const CharacterController& cc) { EXPECT_GT(cc.transform().position().z, 6.0f); }},
    {"UpRamp20Degrees",
     [](TestScene& s) {
       s.road(1, 40.0f);
       // A 20 degree slope 2 high is 2 / tan(20°) = 5.49 long, so it runs from z = 3 to about 8.5,
       // where the top box continues at the same height.
       const float length = 2.0f / std::tan(glm::radians(20.0f));
       s.ramp("ramp", 0.0f, 3.0f, length, 2.0f);
       s.box("top", {0.0f, 1.0f, 3.0f + length + 5.0f}, {2.0f, 2.0f, 10.0f}, kObstacleLayer);
     },
     {0, kSkin, 0}, false, {0, 0, kRun}, 90, kCollisionBelow, kCollisionSides | kCollisionAbove,
     [](const CharacterController& cc) {
       EXPECT_GT(cc.transform().position().z, 12.0f);  // on past the ramp's top edge at 8.5
       EXPECT_NEAR(feetY(cc), 2.0f + kSkin, 0.08f);
     }},
    {"LandOnFloor",
     [](TestScene& s) { s.road(1, 20.0f); },
     {0, 3.0f, 1.0f}, false, {0, -0.2f, 0}, 30, kCollisionBelow, kCollisionSides | kCollisionAbove,
     [](const CharacterController& cc) {
       // Falling 0.2 per move from 3.0 takes about 15 moves; the other half of the 30 press
       // against the floor and must not push the feet in.
       EXPECT_NEAR(feetY(cc), kSkin, 0.005f);
       EXPECT_LT(TestScene::groundDistance(cc), kSkin + 0.005f);
     }},
    {"JumpIntoOverhang",
     [](TestScene& s) {
       s.road(1, 20.0f);
       // The underside is at 3.0 and the capsule's top starts just above 2.0, so at 0.1 per move
       // contact comes after about ten of the 20 moves.
       s.box("roof", {0.0f, 3.5f, 1.0f}, {4.0f, 1.0f, 4.0f}, kObstacleLayer);
     },
     {0, kSkin, 1.0f}, false, {0, 0.1f, 0}, 20, kCollisionAbove, kCollisionSides | kCollisionBelow,
     [](const CharacterController& cc) {
       EXPECT_LE(feetY(cc) + 2.0f, 3.0f);
       EXPECT_GT(feetY(cc) + 2.0f, 3.0f - kSkin - 0.01f);
     }},
    {"SidewaysIntoBoxWhileRunning",
     [](TestScene& s) {
       s.road(1, 40.0f);
       // The wall's face is at x = 1 and the capsule's side starts at 0.5, so it is met after
       // about two moves. The below flag is left open in this row.
       s.box("lane wall", {2.0f, 1.0f, 10.0f}, {2.0f, 2.0f, 30.0f}, kObstacleLayer);
     },
     {0, kSkin, 0}, false, {0.25f, 0, kRun}, 30, kCollisionSides, kCollisionAbove,
     [](const CharacterController& cc) {
       EXPECT_LE(cc.transform().position().x + 0.5f, 1.0f);
       // The forward part asks for 5 units in 30 moves; being blocked sideways may cost less than
       // one of them.
       EXPECT_GT(cc.transform().position().z, 4.0f);  // still running along it
     }},
    {"LoweredPassesUnderBar",
     [](TestScene& s) {
       s.road(1, 20.0f);
       // The bar spans y = 1.0 to 1.5 and z = 4.5 to 5.5. FullHeightHitsBar uses the same bar, so
       // capsule height alone decides between passing and stopping.
       s.box("bar", {0.0f, 1.25f, 5.0f}, {4.0f, 0.5f, 1.0f}, kObstacleLayer);
     },
     {0, kSkin, 0}, true, {0, 0, kRun}, 60, kCollisionNone, kCollisionSides | kCollisionAbove,
     [](const CharacterController& cc) { EXPECT_GT(cc.transform().position().z, 9.0f); }},
    {"FullHeightHitsBar",
     [](TestScene& s) {
       s.road(1, 20.0f);
       s.box("bar", {0.0f, 1.25f, 5.0f}, {4.0f, 0.5f, 1.0f}, kObstacleLayer);
     },
     {0, kSkin, 0}, false, {0, 0, kRun}, 60, kCollisionSides, kCollisionAbove | kCollisionBelow,
     [](const CharacterController& cc) { EXPECT_LE(front(cc), 4.5f); }},
    {"StepsOntoLowLedge",
     [](TestScene& s) {
       s.road(1, 20.0f);
       // The top is at 0.2, low enough to be climbed by horizontal moves alone; the crate in the
       // next row, at 0.4, is not.
       s.box("kerb", {0.0f, 0.1f, 8.0f}, {4.0f, 0.2f, 6.0f}, kObstacleLayer);
     },
     {0, kSkin, 0}, false, {0, 0, kRun}, 50, kCollisionBelow, kCollisionSides | kCollisionAbove,
     [](const CharacterController& cc) {
       EXPECT_GT(cc.transform().position().z, 6.0f);
       EXPECT_NEAR(feetY(cc), 0.2f + kSkin, 0.02f);
     }},
    {"BoxAboveStepOffsetBlocks",
     [](TestScene& s) {
       s.road(1, 20.0f);
       // The lower cap is round: with radius 0.5 it is about 0.49 wide to the front at height 0.4,
       // so ignoring the skin its centre stops near z = 4.51, and the check limits the position
       // rather than front().
       s.box("crate", {0.0f, 0.2f, 8.0f}, {4.0f, 0.4f, 6.0f}, kObstacleLayer);
     },
     {0, kSkin, 0}, false, {0, 0, kRun}, 50, kCollisionSides, kCollisionAbove,
     [](const CharacterController& cc) {
       // The lower cap rests on the crate's top edge; the capsule goes no further.
       EXPECT_LT(cc.transform().position().z, 4.6f);
       EXPECT_NEAR(feetY(cc), kSkin, 0.01f);
     }},
};

class ControllerMove : public ::testing::TestWithParam<MoveCase> {};

// Builds the row's scene, runs one move per frame through Runner, then judges the recorded flags
// before the final pose.
TEST_P(ControllerMove, ReportsFlagsByContactNormal) {
  const MoveCase& c = GetParam();
  TestScene scene;
  c.build(scene);
  CharacterController& cc = scene.runner(c.feet, [&c](int) { return c.perFrame; });
  // Has to happen before the first frame, or the opening moves would be made by the full-height
  // capsule.
  if (c.lowered) TestScene::lower(cc);
  scene.frame(c.frames);

  const Runner& log = TestScene::log(cc);
  // One entry per frame proves that the runner moved each time; without it an empty log would pass
  // the loop below unnoticed.
  ASSERT_EQ(log.flags.size(), static_cast<size_t>(c.frames));
  for (size_t i = 0; i < log.flags.size(); ++i)
    EXPECT_EQ(log.flags[i] & c.never, 0u) << "frame " << i << ": " << flagNames(log.flags[i]) << " at "
                                           << log.positions[i].z;
  if (c.mustSee != kCollisionNone) {
    EXPECT_EQ(log.allFlags() & c.mustSee, c.mustSee) << flagNames(log.allFlags());
  }
  c.check(cc);
}

// The row name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ControllerMove, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The seams between road segments at every running speed, with lane changes and slides,
// segments of several lengths: never a side contact.
TEST(ControllerSeams, NeverReportSides) {
  for (float speed : {2.0f, 8.0f, 12.0f, 20.0f}) {
    for (float segment : {0.5f, 2.0f, 10.0f}) {
      for (bool lowered : {false, true}) {
        SCOPED_TRACE(testing::Message() << "speed " << speed << " segment " << segment << " lowered " << lowered);
        TestScene scene;
        // Covers 60 units from z = -1 whatever the segment length: 120, 30 or 6 pieces.
        scene.road(static_cast<int>(60.0f / segment), segment, -1.0f);
        // Zigzag across the lanes, 3 units in 0.2 s, as swipes move the runner.
        CharacterController& cc = scene.runner({0, kSkin, 0}, [speed](int frame) {
          // The direction flips every 24 frames: 12 frames of 0.25 move 3 units sideways, then 12
          // go straight. x swings between 0 and 3, inside the road's half width of 4.5.
          const float lateral = (frame / 24) % 2 == 0 ? 0.25f : -0.25f;
          return glm::vec3((frame % 24) < 12 ? lateral : 0.0f, 0.0f, speed * kFrame);
        });
        if (lowered) TestScene::lower(cc);
        // Half the frames needed for 50 units, so each speed covers about 25 and stays on the
        // road: 750 frames at speed 2, 75 at speed 20.
        scene.frame(static_cast<int>(50.0f / (speed * kFrame)) / 2);
        EXPECT_EQ(TestScene::log(cc).allFlags() & kCollisionSides, 0u);
        EXPECT_NEAR(cc.transform().position().y, kSkin, 0.01f);
      }
    }
  }
}

}  // namespace
