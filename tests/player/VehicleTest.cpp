/*
 * Runs the game scene with one vehicle at a time and checks what it shows and plays while riding,
 * jumping, sliding, turning, bumping, crashing and reviving. VehicleRun loads the scene with a
 * chosen vehicle, and a new one is built for every table row, so each row starts its own run. In
 * the table-driven tests a row holds the vehicle's index, and lambdas or helpers cast the
 * controller to its concrete class to reach the animators or effects to watch. The tests then send
 * swipes or place boxes, advance simulated time and compare the result with the row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/GameHarness.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "src/game/GameLayers.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"
#include "src/player/AeroplaneCharacterController.h"
#include "src/player/CarCharacterController.h"
#include "src/player/CharacterSpawnController.h"
#include "src/player/OneWheelCharacterController.h"
#include "src/player/ScooterCharacterController.h"
#include "src/player/SkateboardCharacterController.h"
#include "src/scenes/GameSetup.h"

using namespace tarnwick;

namespace {

// Catalogue positions of the vehicles (the stored selection goes by position).
enum Index { kOneWheel = 1, kScooter = 2, kSkateboard = 3, kAeroplane = 4, kCar = 5 };

// The game scene on a plain road, the run under way, the vehicle spawned from the authored
// catalogue through the stored selection.
class VehicleRun : public tarnwick::testing::GameHarness {
 public:
  // The order matters: the scene options and the stored selection go in before loadScene, because
  // the spawn picks the vehicle from that selection. One frame then runs before the level and its
  // character are looked up. Both are plain pointers into the loaded scene and are not owned here.
  explicit VehicleRun(int index) {
    registerGame();
    gameSceneOptions() = GameSceneOptions{true, false, false};
    store().setInt("selected_vehicle", index);
    loadScene(1);
    step();
    level_ = tw::GameObject::findWithTag("MainCamera")->getComponent<LevelManager>();
    character_ = level_->mCharacterSpawnController->getCharacterBasicController();
  }

  LevelManager& level() { return *level_; }
  CharacterBasicController& character() { return *character_; }
  // Gives access to members declared on the concrete controller. The cast doubles as a check that
  // the stored index spawned the expected class.
  template <class T>
  T& as() {
    T* c = dynamic_cast<T*>(character_);
    EXPECT_NE(c, nullptr);
    return *c;
  }
  STATE state() const { return GameManager::instance->mCurrentGameState; }
  float height() const { return character_->mCharacterController->height; }

  // An obstacle of the given height in the lane, its near face z units ahead of the start.
  void box(float x, float z, glm::vec3 size) {
    tw::GameObject* o = tw::GameObject::create("box", &level_->mObstracleTransform->transform());
    o->setLayer(kLayerRoadObstracle);
    // The position is the box's centre in x and z but its foot in y. With z 8 and a depth of 1 the
    // centre lands at 8.5, so the box spans 8 to 9; the collider centre is raised by half the
    // height, so a 3-unit box reaches from y 0 to 3.
    o->transform().setPosition({x, 0.0f, z + size.z * 0.5f});
    auto& c = o->addComponent<tw::BoxCollider>();
    c.size = size;
    c.center = glm::vec3(0.0f, size.y * 0.5f, 0.0f);
  }
  // The predicate is tested before every step, so a condition that already holds costs no frame. A
  // limit of 6 seconds allows 360 steps. Running out of time is not reported, so callers assert
  // the state they waited for.
  void runUntil(const std::function<bool()>& pred, float maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 60.0f) && !pred(); ++i) step();
  }

 private:
  LevelManager* level_ = nullptr;
  CharacterBasicController* character_ = nullptr;
};

// One expected animator state. The layer defaults to the base layer, so rows name a layer only for
// overlays such as spinning wheels.
struct Expect {
  int machine;  // position in the case's list of machines
  const char* state;
  int layer = 0;
};

// The machines are fetched through a function because the animators exist only once a run has
// spawned its vehicle. The order of the vector it returns fixes what Expect::machine means in the
// lists below it. A machine missing from a list is simply not checked for that move.
struct MotionCase {
  int index;
  std::function<std::vector<tw::Animator*>(VehicleRun&)> machines;
  std::vector<Expect> riding, start, left, right, up, down;
};

std::string statesOf(const std::vector<tw::Animator*>& machines) {
  std::string s;
  for (tw::Animator* a : machines)
    for (int l = 0; l < a->layerCount(); ++l) s += a->currentStateName(l) + " ";
  return s;
}

// The message, and with it statesOf, is evaluated only when a check fails; it then lists the
// playing state of every layer of every machine.
void expectStates(const std::vector<tw::Animator*>& machines, const std::vector<Expect>& expected, const char* when,
                  int index) {
  for (const Expect& e : expected)
    EXPECT_TRUE(machines[static_cast<size_t>(e.machine)]->isInState(e.state, e.layer))
        << "vehicle " << index << " " << when << ": wanted " << e.state << ", playing " << statesOf(machines);
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. The lists in a row follow the field order of MotionCase: riding, start, left,
// right, up, down.
const std::vector<MotionCase>& motionCases() {
  static const std::vector<MotionCase> cases = {
      {kOneWheel,
       [](VehicleRun& r) {
         // Machine 0 is the board and machine 1 its rider, so {1, "one_wheel_character_slide"}
         // checks the rider alone. The skateboard row uses the same order.
         auto& c = r.as<OneWheelCharacterController>();
         return std::vector<tw::Animator*>{c.mOneWheelAnimator.get(), c.mOneWheelCharacterAnimator.get()};
       },
       {{0, "one_wheel_ride"}, {1, "one_wheel_idle"}, {0, "one_wheel_spin", 1}},
       {{1, "one_wheel_idle_90_degree_rotate"}},
       {{0, "one_wheel_left_turn"}},
       {{0, "one_wheel_right_turn"}},
       {{0, "on_wheel_jump"}, {1, "one_wheel_character_jump"}},
       {{1, "one_wheel_character_slide"}}},
      {kScooter,
       [](VehicleRun& r) { return std::vector<tw::Animator*>{r.as<ScooterCharacterController>().mScooterAnimator.get()}; },
       {{0, "scooter_ride"}, {0, "scooter_wheels", 1}},
       {{0, "scooter_idle_start_anim"}},
       {{0, "scooter_left_turn"}},
       {{0, "scooter_right_turn"}},
       {{0, "scooter_jump"}},
       {{0, "scooter_slide"}}},
      {kSkateboard,
       [](VehicleRun& r) {
         auto& c = r.as<SkateboardCharacterController>();
         return std::vector<tw::Animator*>{c.mSkateboardAnimator.get(), c.mSkateboardCharacterAnimator.get()};
       },
       {{0, "skateboard_ride"}, {1, "skateboarding_leg_push"}},
       {{1, "skateboard_idle_90_degree"}},
       {{0, "skateboard_left_turn"}, {1, "skate_character_left_turn"}},
       {{0, "skateboard_right_turn"}, {1, "skate_character_right_turn"}},
       {{0, "skateboard_jump"}, {1, "skate_character_jump"}},
       {{1, "skate_character_slide"}}},
      {kAeroplane,
       [](VehicleRun& r) { return std::vector<tw::Animator*>{r.as<AeroplaneCharacterController>().mAeroplaneAnimator.get()}; },
       {{0, "aeroplane_ride"}, {0, "aeroplane_propeller", 1}},
       {{0, "aeroplane_ride"}},  // nothing of its own at the start
       {{0, "aeroplane_left_turn"}},
       {{0, "aeroplane_right_turn"}},
       {{0, "aeroplane_jump"}},
       {{0, "aeroplane_slide"}}},
      {kCar,
       [](VehicleRun& r) { return std::vector<tw::Animator*>{r.as<CarCharacterController>().mCarCharacterAnimator.get()}; },
       {{0, "car_ride"}, {0, "wings_folded", 1}, {0, "car_wheels", 2}},
       {{0, "car_ride"}},
       {{0, "car_ride"}},  // lane changes are steering only
       {{0, "car_ride"}},
       {{0, "car_jump"}, {0, "wing_in_out", 1}},
       {{0, "car_slide"}}},
  };
  return cases;
}

// One run goes through all the moves in sequence. Each wait has to outlast the motion before it,
// since the next check expects the riding states again.
TEST(Vehicles, EachPlaysItsOwnStatesForEveryMoveAndReturnsToRiding) {
  for (const MotionCase& k : motionCases()) {
    VehicleRun r(k.index);
    CharacterBasicController& c = r.character();
    const auto machines = k.machines(r);
    for (tw::Animator* a : machines) ASSERT_NE(a, nullptr) << k.index;
    r.runFor(0.5f);
    expectStates(machines, k.riding, "riding", k.index);

    // The start sequence is triggered by a direct call, as the run is already under way. The 4.2
    // seconds that follow must cover the whole start clip.
    c.showAnimationWhenGameStartSequenceClipStartedPlaying();
    expectStates(machines, k.start, "start sequence", k.index);
    r.runFor(4.2f);
    expectStates(machines, k.riding, "after the start clip", k.index);

    // No frame runs between a swipe and its check, so the handler itself has to switch the
    // animator state.
    c.onSwipeUp();
    expectStates(machines, k.up, "jump", k.index);
    r.runFor(1.0f);
    expectStates(machines, k.riding, "after the jump", k.index);

    c.onSwipeDown();
    expectStates(machines, k.down, "slide", k.index);
    // The slide shrinks the capsule at once, and after 1.05 seconds, just past the slide's
    // 1-second timer, both height and centre must be back at their initial values.
    EXPECT_FLOAT_EQ(r.height(), 0.3f) << k.index;
    EXPECT_EQ(c.mCharacterController->center, glm::vec3(0.0f, 0.3f, 0.0f));
    r.runFor(1.05f);
    EXPECT_FLOAT_EQ(r.height(), c.CharacterControllerInitialHeight()) << k.index;
    EXPECT_EQ(c.mCharacterController->center, c.CharacterControllerCentre());
    expectStates(machines, k.riding, "after the slide", k.index);

    c.onSwipeLeft();
    expectStates(machines, k.left, "left turn", k.index);
    r.runFor(0.6f);
    // A lane is 3 units wide, so the left lane lies at x -3, reached within 0.6 seconds. The right
    // swipe below therefore leads back to the middle lane, not to the right one.
    EXPECT_NEAR(c.transform().position().x, -3.0f, 1e-3f) << k.index;
    c.onSwipeRight();
    expectStates(machines, k.right, "right turn", k.index);
    r.runFor(0.6f);
    expectStates(machines, k.riding, "after the turns", k.index);

    // Every state asked for exists in its machine.
    EXPECT_FALSE(r.log().containsSubstring(": no state '")) << k.index;
    EXPECT_EQ(r.state(), STATE::RUNNING);
  }
}

TEST(Vehicles, ASideBumpShowsTheRidersStarsForTwoSeconds) {
  struct Case {
    int index;
    std::function<tw::GameObject*(VehicleRun&)> stars;
  };
  const std::vector<Case> cases = {
      {kOneWheel, [](VehicleRun& r) { return r.as<OneWheelCharacterController>().characterHitStarHead.get(); }},
      {kScooter, [](VehicleRun& r) { return r.as<ScooterCharacterController>().characterHitStarHead.get(); }},
      {kSkateboard, [](VehicleRun& r) { return r.as<SkateboardCharacterController>().characterHitStarHead.get(); }},
  };
  for (const Case& k : cases) {
    VehicleRun r(k.index);
    // At x 3 with a width of 3 the wall covers x 1.5 to 4.5, clear of the middle lane. It runs
    // from z -10 to 190, so the character starts alongside it and meets its side, never its front
    // face.
    r.box(3.0f, -10.0f, {3.0f, 3.0f, 200.0f});  // a wall along the right lane
    r.runFor(0.3f);
    tw::GameObject* stars = k.stars(r);
    ASSERT_NE(stars, nullptr);
    EXPECT_FALSE(stars->activeSelf());
    r.character().onSwipeRight();
    r.runFor(0.3f);
    EXPECT_TRUE(stars->activeSelf()) << k.index;
    // The bump throws the character back to the middle lane, and the run goes on.
    EXPECT_EQ(r.character().IndexX(), 0);
    // This brings the time since the swipe to 2.3 seconds, which leaves room for the moment of
    // contact before the two seconds of stars.
    r.runFor(2.0f);
    EXPECT_FALSE(stars->activeSelf()) << k.index;
    EXPECT_EQ(r.state(), STATE::RUNNING);
  }
}

TEST(Vehicles, ExhaustAndDustShowOnlyAboveThreeUnitsPerSecond) {
  struct Case {
    int index;
    std::function<tw::GameObject*(VehicleRun&)> effect;
    // Marks an effect that goes out while the vehicle is in the air, as the one-wheel's dust does;
    // the exhausts stay on through a jump.
    bool offWhileJumping;
  };
  const std::vector<Case> cases = {
      {kScooter, [](VehicleRun& r) { return r.as<ScooterCharacterController>().scooterSmokeExhaustEffect.get(); }, false},
      {kCar, [](VehicleRun& r) { return r.as<CarCharacterController>().carSmokeExhaustEffect.get(); }, false},
      {kOneWheel, [](VehicleRun& r) { return r.as<OneWheelCharacterController>().stratDustEffect.get(); }, true},
  };
  for (const Case& k : cases) {
    VehicleRun r(k.index);
    CharacterBasicController& c = r.character();
    tw::GameObject* effect = k.effect(r);
    ASSERT_NE(effect, nullptr);
    c.linearVelocity = 3.0f;  // the speed settles exactly on the ceiling
    r.runFor(2.0f);
    ASSERT_FLOAT_EQ(c.getCurrentVelocity(), 3.0f);
    EXPECT_FALSE(effect->activeSelf()) << k.index;
    // Raising the ceiling by 0.1 lifts the speed just over 3, which pins the comparison as
    // strictly greater: 3.0 shows nothing, 3.1 does.
    c.linearVelocity = 3.1f;
    r.step(2);
    ASSERT_GT(c.getCurrentVelocity(), 3.0f);
    EXPECT_TRUE(effect->activeSelf()) << k.index;
    c.onSwipeUp();
    r.step(5);
    EXPECT_EQ(effect->activeSelf(), !k.offWhileJumping) << k.index;
    // The jump has ended by now, so the dust has to come back by itself.
    r.runFor(1.0f);
    EXPECT_TRUE(effect->activeSelf()) << k.index;
  }
}

// What a vehicle shows after a fatal hit, and what a revive clears.
struct CrashLook {
  bool glow = false;   // body "_EmissionFactor" 1
  bool smoke = false;  // crash smoke on
  // Name of the rider's hit state, or null when none is playing.
  const char* riderState = nullptr;
};

struct CrashCase {
  int index;
  // Chooses the obstacle: true gives a wall 3 units high, false a barrier of 1 unit.
  bool high;
  CrashLook expected;
};

// Reads the parts a vehicle has and leaves the other fields at their defaults. An unset reference
// counts as dark or off, so a row that expects true also proves that the part is assigned.
CrashLook crashLookOf(VehicleRun& r, int index) {
  CrashLook look;
  auto glowing = [](const tw::Ref<tw::MeshRenderer>& m) {
    return m && m->instanceMaterial().getFloat("_EmissionFactor", 1.0f) == 1.0f;
  };
  auto on = [](const tw::Ref<tw::GameObject>& o) { return o && o->activeSelf(); };
  switch (index) {
    case kScooter: {
      auto& c = r.as<ScooterCharacterController>();
      look.glow = glowing(c.scooterMeshRenderer);
      look.smoke = on(c.scooterSmokeDestroyEffect);
      break;
    }
    case kCar: {
      auto& c = r.as<CarCharacterController>();
      look.glow = glowing(c.carMeshRenderer);
      look.smoke = on(c.carSmokeDestroyEffect);
      break;
    }
    case kAeroplane:
      look.smoke = on(r.as<AeroplaneCharacterController>().aeroplaneSmokeDestroyEffect);
      break;
    case kOneWheel: {
      tw::Animator* a = r.as<OneWheelCharacterController>().mOneWheelCharacterAnimator.get();
      // The names are string literals, so the pointer kept in the look stays valid after this
      // function returns.
      for (const char* s : {"hit_from_front_heigh", "hit_from_front_low"})
        if (a->isInState(s)) look.riderState = s;
      break;
    }
    case kSkateboard: {
      tw::Animator* a = r.as<SkateboardCharacterController>().mSkateboardCharacterAnimator.get();
      for (const char* s : {"hit_from_front_heigh", "hit_from_front_low"})
        if (a->isInState(s)) look.riderState = s;
      break;
    }
  }
  return look;
}

void expectLook(const CrashLook& got, const CrashLook& want, const std::string& what) {
  EXPECT_EQ(got.glow, want.glow) << what;
  EXPECT_EQ(got.smoke, want.smoke) << what;
  // Compares the text, not the pointers, with "-" standing for no hit state on either side.
  EXPECT_STREQ(got.riderState ? got.riderState : "-", want.riderState ? want.riderState : "-") << what;
}

TEST(Vehicles, AFatalHitShowsEachVehiclesCrashAndARevivesClearsIt) {
  const std::vector<CrashCase> cases = {
      {kScooter, true, {true, true}},       {kScooter, false, {true, true}},
      {kCar, true, {true, true}},           {kCar, false, {true, true}},
      {kAeroplane, true, {false, true}},    {kAeroplane, false, {false, false}},
      {kOneWheel, true, {false, false, "hit_from_front_heigh"}},
      {kOneWheel, false, {false, false, "hit_from_front_low"}},
      {kSkateboard, true, {false, false, "hit_from_front_heigh"}},
      {kSkateboard, false, {false, false, "hit_from_front_low"}},
  };
  for (const CrashCase& k : cases) {
    const std::string what = std::to_string(k.index) + (k.high ? " high" : " low");
    VehicleRun r(k.index);
    // Checked before the obstacle exists, so that whatever appears later comes from the hit.
    expectLook(crashLookOf(r, k.index), CrashLook{}, what + " before");
    // A wall taller than the capsule, or a barrier the height test ray passes over.
    r.box(0.0f, 8.0f, {2.6f, k.high ? 3.0f : 1.0f, 1.0f});
    r.runUntil([&] { return r.state() == STATE::GAME_OVER; }, 6.0f);
    ASSERT_EQ(r.state(), STATE::GAME_OVER) << what;
    expectLook(crashLookOf(r, k.index), k.expected, what);
    // The look must last while the game is over, not just flash on the hit frame.
    r.runFor(1.0f);
    expectLook(crashLookOf(r, k.index), k.expected, what + " stays");

    r.level().onReviveGame();
    r.step();
    CrashLook cleared;
    cleared.riderState = k.expected.riderState;  // the boards' riders get up through the idle state
    if (k.index == kOneWheel || k.index == kSkateboard) cleared.riderState = nullptr;
    expectLook(crashLookOf(r, k.index), cleared, what + " revived");
  }
}

TEST(Vehicles, TheEngineHumsOnlyWhileTheVehicleMoves) {
  for (int index : {kCar, kScooter, kAeroplane}) {
    VehicleRun r(index);
    tw::AudioSource* idle = index == kCar       ? r.as<CarCharacterController>().idleAudioSource.get()
                            : index == kScooter ? r.as<ScooterCharacterController>().idleAudioSource.get()
                                                : r.as<AeroplaneCharacterController>().idleAudioSource.get();
    ASSERT_NE(idle, nullptr);
    r.runFor(0.5f);
    EXPECT_TRUE(idle->isPlaying()) << index;
    // Counts the log lines to show that the sound was started once and not again on every frame.
    EXPECT_EQ(r.log().count("Play idle audio"), 1) << index;
    r.box(0.0f, 8.0f, {2.6f, 3.0f, 1.0f});
    r.runUntil([&] { return r.state() == STATE::GAME_OVER; }, 6.0f);
    ASSERT_EQ(r.state(), STATE::GAME_OVER);
    // The hit frame still moved the capsule up to the obstacle; the next frame sees that move,
    // the one after sees a character standing still.
    r.step(2);
    EXPECT_FALSE(idle->isPlaying()) << index;
    EXPECT_TRUE(r.log().contains("Stop idle audio"));
    // Another half second makes sure that the hum does not restart while the game is over.
    r.runFor(0.5f);
    EXPECT_FALSE(idle->isPlaying()) << index;
    r.level().onReviveGame();
    r.step(3);
    EXPECT_TRUE(idle->isPlaying()) << index;
    // Two starts in total: the first ride and the one after the revive.
    EXPECT_EQ(r.log().count("Play idle audio"), 2) << index;
  }
}

TEST(Vehicles, TheAeroplanesSparksEndWithItsSlideClipAndTheCandyBurstComesBack) {
  VehicleRun r(kAeroplane);
  auto& plane = r.as<AeroplaneCharacterController>();
  r.runFor(0.5f);
  // Taken before the slide, because the checks below measure the burst's shift against it.
  const glm::vec3 rest = plane.candyCollectEffect->transform().localPosition();
  plane.onSwipeDown();
  EXPECT_TRUE(plane.slideSparkParticleEffect->activeSelf());
  const glm::vec3 low = plane.candyCollectEffect->transform().localPosition();
  EXPECT_NEAR(low.y, rest.y - 0.1f, 1e-4f);
  EXPECT_NEAR(low.z, rest.z - 0.3f, 1e-4f);
  r.runFor(0.9f);
  EXPECT_TRUE(plane.slideSparkParticleEffect->activeSelf());  // the clip runs 0.95 s
  // Time since the swipe is now 0.98 seconds, past the 0.95-second clip but short of the 1-second
  // timer. The sparks must therefore end with the clip; the burst's position is checked only at
  // 1.08 seconds.
  r.runFor(0.08f);
  EXPECT_FALSE(plane.slideSparkParticleEffect->activeSelf());
  r.runFor(0.1f);  // the slide's own 1-s timer
  const glm::vec3 back = plane.candyCollectEffect->transform().localPosition();
  EXPECT_NEAR(back.y, rest.y, 1e-4f);
  EXPECT_NEAR(back.z, rest.z, 1e-4f);
}

}  // namespace
