#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/GameHarness.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "src/game/GameLayers.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"
#include "src/player/CharacterBasicController.h"
#include "src/player/CharacterSpawnController.h"
#include "src/scenes/RunnerTemplate.h"
#include "src/scenes/SchoolBusTemplate.h"
#include "src/scenes/TrackShapes.h"
#include "src/scenes/TrackTemplates.h"
#include "src/track/RecycleMesh.h"
#include "src/track/SchoolBusController.h"

using namespace tarnwick;
using tarnwick::testing::GameHarness;
namespace shapes = tarnwick::track_shapes;

namespace {

constexpr float kLane = 3.0f;
constexpr float kRearZ = 10.0f;

// The bus on an empty road, standing still unless a test lets it drive, with a run controller
// on the main camera so it can find the child.
class Bus : public ::testing::Test {
 protected:
  void SetUp() override {
    gm = &h.gameManager();
    gm->mCurrentGameState = STATE::RUNNING;
    tw::GameObject* cam = tw::GameObject::create("Main Camera");
    cam->setTag("MainCamera");
    spawn = &cam->addComponent<CharacterSpawnController>();
    level = &cam->addComponent<LevelManager>();
    level->mCharacterSpawnController = spawn;
    level->setEnabled(false);  // the bus only reads it; no run is started
    bus = placeSchoolBus(kRearZ, kLane);
    ASSERT_NE(bus, nullptr);
    bus->linearVelocity = 0.0f;
    h.step();
    h.log().clear();
  }

  // A box on the obstacle layer in a lane, its near face `ahead` units in front of the bus.
  tw::GameObject* obstacle(int lane, float ahead, float width = 2.4f) {
    tw::GameObject* o = tw::GameObject::create("obstacle");
    o->setLayer(kLayerRoadObstracle);
    o->transform().setPosition({static_cast<float>(lane) * kLane, 0.0f, busZ() + ahead});
    auto& box = o->addComponent<tw::BoxCollider>();
    box.size = {width, 2.6f, 2.0f};
    box.center = {0.0f, 1.3f, 1.0f};
    return o;
  }

  // A child standing still at a given z in the middle lane.
  CharacterBasicController* child(float z) {
    registerRunnerTemplates(h.engine().templates());
    tw::GameObject* c = h.engine().templates().instantiate(kRunnerTemplate, {0.0f, 0.0f, z}, glm::quat(1, 0, 0, 0));
    spawn->mCharacterBasicController = c->getComponent<CharacterBasicController>();
    return spawn->mCharacterBasicController.get();
  }

  float busZ() const { return bus->transform().position().z; }
  float busX() const { return bus->transform().position().x; }
  int turns() { return h.log().count("Turn left 0") + h.log().count("Turn left -1") + h.log().count("Turn right 0") +
                             h.log().count("Turn right 1"); }
  bool decided() { return h.log().containsSubstring("move  Time "); }

  GameHarness h;
  GameManager* gm = nullptr;
  CharacterSpawnController* spawn = nullptr;
  LevelManager* level = nullptr;
  SchoolBusController* bus = nullptr;
};

TEST_F(Bus, StandsInTheRightLaneWithItsLengthAndNoCollider) {
  EXPECT_EQ(bus->laneIndex(), 1);
  EXPECT_FLOAT_EQ(busX(), kLane);
  EXPECT_TRUE(bus->isDriving());
  EXPECT_TRUE(bus->isLookingAhead());
  // The recycler knows the bus's true length, and the model is that long.
  RecycleMesh* recycler = bus->getComponent<RecycleMesh>();
  ASSERT_NE(recycler, nullptr);
  EXPECT_FLOAT_EQ(recycler->meshSizeAlongLength, kSchoolBusLength);
  const tw::MeshRenderer* body = bus->gameObject().transform().find("model")->gameObject().getComponent<tw::MeshRenderer>();
  ASSERT_NE(body, nullptr);
  EXPECT_NEAR(body->mesh->bounds().extents().z * 2.0f, kSchoolBusLength, 0.5f);
  // Nothing on the bus can stop the child: it passes through or beside it.
  EXPECT_TRUE(bus->gameObject().getComponentsInChildren<tw::Collider>(true).empty());
  // The exhaust waits, hidden, for the start sequence.
  ASSERT_TRUE(bus->mExhaustParticleSystem);
  EXPECT_FALSE(bus->mExhaustParticleSystem->gameObject().activeSelf());
}

TEST_F(Bus, WalksTwoLanesToTheLeftmostFreeOneInStepsOfAFifthOfASecond) {
  obstacle(1, 6.0f);
  h.step();
  // Decided this frame: target -1, shift -2; the look-ahead is off.
  EXPECT_TRUE(h.log().containsSubstring("move  Time "));
  EXPECT_TRUE(h.log().containsSubstring(" -1 -2"));
  EXPECT_FALSE(bus->isLookingAhead());
  EXPECT_EQ(turns(), 0);

  // First step the next frame.
  h.step();
  EXPECT_TRUE(h.log().contains("Turn left 0"));
  EXPECT_TRUE(bus->busAnimator->isInState("move_left"));
  const float firstStep = tw::Time::time();

  // Second step 0.2 s later, while the first is still under way.
  int frames = 0;
  while (!h.log().contains("Turn left -1") && frames < 60) {
    h.step();
    ++frames;
  }
  EXPECT_NEAR(tw::Time::time() - firstStep, SchoolBusController::kLaneStepWait, h.frameStep() + 1e-4f);
  EXPECT_EQ(bus->laneIndex(), -1);
  EXPECT_GT(bus->lanePosition(), 0.9f);  // barely moved off lane 1 yet
  EXPECT_TRUE(bus->isChangingLane());
  const float secondStep = tw::Time::time();

  // Looking again 1.2 s after the second step (its 0.2 s wait, then 1 s), not before.
  h.runFor(1.15f);
  EXPECT_FALSE(bus->isLookingAhead());
  frames = 0;
  while (!bus->isLookingAhead() && frames < 60) {
    h.step();
    ++frames;
  }
  EXPECT_NEAR(tw::Time::time() - secondStep, 1.2f, h.frameStep() * 2 + 1e-4f);
  EXPECT_EQ(turns(), 2);
}

TEST_F(Bus, PicksTheLeftmostFreeLaneAndTheMiddleWhenEveryLaneIsBlocked) {
  struct Case {
    std::vector<int> blocked;
    std::string decision;  // target and shift, at the end of the log line
  };
  const std::vector<Case> cases = {
      {{1}, " -1 -2"},
      {{1, -1}, " 0 -1"},
      {{1, 0}, " -1 -2"},
      {{1, 0, -1}, " 0 -1"},
  };
  // Each case on a fresh bus far down the road, out of sight of the others.
  float z = 200.0f;
  for (const Case& c : cases) {
    SchoolBusController* b = placeSchoolBus(z, kLane);
    b->linearVelocity = 0.0f;
    std::vector<tw::GameObject*> made{&b->gameObject()};
    for (int lane : c.blocked) {
      tw::GameObject* o = tw::GameObject::create("obstacle");
      o->setLayer(kLayerRoadObstracle);
      o->transform().setPosition({static_cast<float>(lane) * kLane, 0.0f, z + 5.0f});
      auto& box = o->addComponent<tw::BoxCollider>();
      box.size = {2.4f, 2.6f, 2.0f};
      box.center = {0.0f, 1.3f, 1.0f};
      made.push_back(o);
    }
    h.log().clear();
    h.step(2);
    std::string line;
    for (const std::string& l : h.log().texts())
      if (l.rfind("move  Time ", 0) == 0) line = l;
    ASSERT_FALSE(line.empty()) << c.decision;
    EXPECT_TRUE(line.ends_with(c.decision)) << line << " should end in" << c.decision;
    for (tw::GameObject* o : made) tw::GameObject::destroy(o);
    h.step();
    z += 100.0f;
  }
}

TEST_F(Bus, WithEveryLaneBlockedInTheMiddleItStaysAndLooksAgainAfterASecond) {
  bus->moveLeft();
  h.runFor(6.5f);
  ASSERT_EQ(bus->laneIndex(), 0);
  ASSERT_FALSE(bus->isChangingLane());
  h.log().clear();

  obstacle(0, 5.0f, 3.0f * kLane);  // one wall over the whole road
  h.step();
  EXPECT_TRUE(h.log().containsSubstring(" 0 0"));
  const float decision = tw::Time::time();
  h.runFor(1.0f);
  EXPECT_FALSE(bus->isLookingAhead());
  int frames = 0;
  while (!bus->isLookingAhead() && frames < 30) {
    h.step();
    ++frames;
  }
  // One frame for the walk's zero wait, then the second.
  EXPECT_NEAR(tw::Time::time() - decision, 1.0f + h.frameStep(), h.frameStep() + 1e-4f);
  EXPECT_EQ(turns(), 0);
  EXPECT_EQ(bus->laneIndex(), 0);
  EXPECT_FLOAT_EQ(busX(), 0.0f);
}

TEST_F(Bus, SeesAndAvoidsEveryShippedObstacleKindInEveryLane) {
  registerTrackTemplates(h.engine().templates());
  const std::vector<std::string_view> kinds = {shapes::kBarrierLow, shapes::kBarrierHigh, shapes::kVan,
                                               shapes::kCar,        shapes::kWagon,       shapes::kTruckRamp};
  struct Case {
    int busLane;
    std::vector<int> blocked;  // the bus's own lane first
    int target;                // the leftmost free lane, the middle when none is
  };
  // Each lane's ray has a case in which what it sees changes the choice.
  const std::vector<Case> cases = {
      {1, {1}, -1},      {1, {1, -1}, 0},     {1, {1, -1, 0}, 0},  {0, {0}, -1},
      {0, {0, -1}, 1},   {0, {0, -1, 1}, 0},  {-1, {-1}, 0},       {-1, {-1, 0}, 1},
  };
  // One bus per kind and case, far apart, each first walked into its lane on an empty road.
  struct Trial {
    std::string_view kind;
    const Case* c;
    SchoolBusController* bus;
  };
  std::vector<Trial> trials;
  float z = 300.0f;
  for (std::string_view kind : kinds)
    for (const Case& c : cases) {
      SchoolBusController* b = placeSchoolBus(z, kLane);
      b->linearVelocity = 0.0f;
      trials.push_back({kind, &c, b});
      z += 60.0f;
    }
  for (int step = 0; step < 2; ++step) {
    for (const Trial& t : trials)
      if (t.bus->laneIndex() > t.c->busLane) t.bus->moveLeft();
    h.runFor(6.5f);
  }
  for (Trial& t : trials) {
    ASSERT_EQ(t.bus->laneIndex(), t.c->busLane);
    ASSERT_TRUE(t.bus->isLookingAhead());
    // Well inside the look-ahead, the bus's length plus its advance from its rear.
    const float at = t.bus->transform().position().z + kSchoolBusLength * 0.6f;
    for (int lane : t.c->blocked)
      h.engine().templates().instantiate(t.kind, {static_cast<float>(lane) * kLane, 0.0f, at}, glm::quat(1, 0, 0, 0));
  }
  h.runFor(0.5f);
  for (const Trial& t : trials) {
    std::string where = tw::concat(t.kind, " in lanes");
    for (int lane : t.c->blocked) where += tw::concat(" ", lane);
    EXPECT_FALSE(t.bus->isLookingAhead()) << where << ": not seen";
    EXPECT_EQ(t.bus->laneIndex(), t.c->target) << where;
  }
}

TEST_F(Bus, LooksNoFurtherThanItsLengthPlusTheAdvance) {
  // R = 1 + 9 units from the bus's origin, its rear.
  tw::GameObject* o = obstacle(1, kSchoolBusLength + 1.0f + 0.5f);
  h.step(10);
  EXPECT_FALSE(decided());
  EXPECT_TRUE(bus->isLookingAhead());
  o->transform().setPosition({kLane, 0.0f, busZ() + kSchoolBusLength + 1.0f - 0.5f});
  h.step();
  EXPECT_TRUE(decided());
}

TEST_F(Bus, AStepPastTheOuterLaneChangesNothing) {
  bus->moveRight();
  EXPECT_EQ(turns(), 0);
  EXPECT_FALSE(bus->isChangingLane());
  EXPECT_TRUE(bus->busAnimator->isInState("drive"));

  bus->moveLeft();
  h.runFor(0.3f);
  bus->moveLeft();
  h.runFor(13.0f);
  ASSERT_EQ(bus->laneIndex(), -1);
  ASSERT_FALSE(bus->isChangingLane());
  ASSERT_TRUE(bus->busAnimator->isInState("drive"));  // the lean is over
  h.log().clear();
  bus->moveLeft();
  h.step();
  EXPECT_TRUE(h.log().texts().empty());
  EXPECT_TRUE(bus->busAnimator->isInState("drive"));
  EXPECT_FLOAT_EQ(busX(), -kLane);
}

TEST_F(Bus, ALaneTakesSixSecondsAndAChangeReversedHalfWayThree) {
  bus->moveLeft();
  h.runFor(3.0f);
  EXPECT_NEAR(bus->lanePosition(), 0.5f, 0.01f);
  EXPECT_NEAR(busX(), 1.5f, 0.03f);
  EXPECT_TRUE(h.log().contains("Change x pos"));

  // Back towards lane 1 from f = 0.5: half the distance, half the time.
  bus->moveRight();
  h.runFor(1.5f);
  EXPECT_NEAR(bus->lanePosition(), 0.75f, 0.01f);
  h.runFor(1.45f);
  EXPECT_TRUE(bus->isChangingLane());
  h.runFor(0.1f);
  EXPECT_FALSE(bus->isChangingLane());
  EXPECT_FLOAT_EQ(bus->lanePosition(), 1.0f);
  EXPECT_FLOAT_EQ(busX(), kLane);

  // The whole lane in 6 s.
  bus->moveLeft();
  h.runFor(5.95f);
  EXPECT_TRUE(bus->isChangingLane());
  h.runFor(0.1f);
  EXPECT_FALSE(bus->isChangingLane());
  EXPECT_FLOAT_EQ(busX(), 0.0f);
}

TEST_F(Bus, AChangeUndoneBeforeItMovedEndsAtOnce) {
  // Left and straight back in one frame: a change of zero length, which must not divide by it.
  bus->moveLeft();
  bus->moveRight();
  h.step();
  EXPECT_FALSE(bus->isChangingLane());
  EXPECT_FLOAT_EQ(bus->lanePosition(), 1.0f);
  EXPECT_TRUE(std::isfinite(busX()));
  EXPECT_FLOAT_EQ(busX(), kLane);
}

TEST_F(Bus, WaitsWhenFarAheadAndSetsOffAgainAtItsSpeedWithItsExhaust) {
  bus->linearVelocity = 6.0f;
  CharacterBasicController* c = child(busZ() - 60.0f);
  h.runFor(1.0f);
  // The gap is over 50: it has stopped, with the speed it had reached kept.
  EXPECT_FALSE(bus->isDriving());
  const float speed = bus->currentVelocity();
  EXPECT_GT(speed, 0.0f);
  const float stoppedAt = busZ();
  h.runFor(1.0f);
  EXPECT_FLOAT_EQ(busZ(), stoppedAt);

  // Between 10 and 50 nothing changes.
  c->transform().setPosition({0.0f, 0.0f, busZ() - 30.0f});
  h.runFor(0.5f);
  EXPECT_FALSE(bus->isDriving());
  EXPECT_FALSE(bus->mExhaustParticleSystem->gameObject().activeSelf());

  // Closer than 10: off again, exhaust showing, from the kept speed.
  c->transform().setPosition({0.0f, 0.0f, busZ() - 9.9f});
  h.step();
  EXPECT_TRUE(bus->isDriving());
  EXPECT_TRUE(bus->mExhaustParticleSystem->gameObject().activeSelf());
  const float z0 = busZ();
  h.step();
  EXPECT_NEAR(busZ() - z0, (speed + h.frameStep() * bus->acceleration) * h.frameStep(), 1e-4f);
}

TEST_F(Bus, FreezesOutsideTheStartSequenceAndTheRun) {
  bus->linearVelocity = 6.0f;
  bus->moveLeft();
  for (STATE s : {STATE::PAUSED, STATE::GAME_OVER, STATE::MAIN_MENU}) {
    gm->mCurrentGameState = s;
    const glm::vec3 at = bus->transform().position();
    h.runFor(0.5f);
    EXPECT_EQ(bus->transform().position(), at) << static_cast<int>(s);
  }
  gm->mCurrentGameState = STATE::GAME_START_SEQUENCE;
  const float z = busZ();
  h.runFor(0.5f);
  EXPECT_GT(busZ(), z);
}

}  // namespace
