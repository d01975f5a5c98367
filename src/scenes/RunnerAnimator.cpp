/*
 * Defines the limb animation for the runner on the road and for the child in the garage as
 * keyframe curves written in code. Small functions each build one clip over the shared channel
 * table, and build() and buildMenu() turn those clips into states of two controllers. In the road
 * controller, one-shot moves blend back into the run when they end, while the fall and the two
 * hits stay until something else changes the state. Jumps and slides also carry an event on their
 * last key. The two public functions build their controller on first use and hand out that same
 * one afterwards.
 */
#include "src/scenes/RunnerAnimator.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/math/AnimationCurve.h"
#include "src/scenes/ClipMaker.h"

namespace tarnwick {

namespace {

using tw::AnimationClip;
using tw::AnimationCurve;
using tw::Keyframe;
using tw::TrackProperty;
// Every channel any clip moves, with its rest value.
const ClipChannels& channels() {
  // A path and property pair posed by a clip below has its row here, so a new limb channel needs
  // one too. The torso is the only part that does not rest at zero: it leans 6 degrees, the value
  // jump_1 and slide_2 start from and return to.
  static const ClipChannels all = {
      {{"", TrackProperty::PositionY}, 0.0f},          {{"", TrackProperty::RotationX}, 0.0f},
      {{"", TrackProperty::RotationY}, 0.0f},          {{"", TrackProperty::RotationZ}, 0.0f},
      {{"torso", TrackProperty::RotationX}, 6.0f},     {{"torso/head", TrackProperty::RotationX}, 0.0f},
      {{"torso/arm_l", TrackProperty::RotationX}, 0.0f}, {{"torso/arm_l", TrackProperty::RotationZ}, 0.0f},
      {{"torso/arm_r", TrackProperty::RotationX}, 0.0f}, {{"torso/arm_r", TrackProperty::RotationZ}, 0.0f},
      {{"leg_l", TrackProperty::RotationX}, 0.0f},     {{"leg_r", TrackProperty::RotationX}, 0.0f},
  };
  // The table is a function-local static, so the reference stays valid for as long as clips are
  // being built.
  return all;
}

// Clips of the runner's machine.
class RunnerClip : public ClipMaker {
 public:
  // Handing the same table to each clip gives them one common set of channels and rest values,
  // whichever limbs a clip goes on to pose.
  RunnerClip(std::string name, float length, bool loop) : ClipMaker(channels(), std::move(name), length, loop) {}
};

// The bob keys in running() are fractions of this value, so changing it rescales the whole cycle
// together.
constexpr float kStride = 0.56f;  // s per running cycle at full speed

std::shared_ptr<AnimationClip> running() {
  // Each arm swings against the leg on its own side: 38 for the left leg goes with -34 for the
  // left arm. The body rises twice per cycle, once for each step, peaking at 0.14 s and 0.42 s.
  // First and last keys are equal where they are written out, so the loop closes without a jerk.
  return RunnerClip("running", kStride, true)
      .pose("leg_l", TrackProperty::RotationX, swing(kStride, 38.0f))
      .pose("leg_r", TrackProperty::RotationX, swing(kStride, -38.0f))
      .pose("torso/arm_l", TrackProperty::RotationX, swing(kStride, -34.0f))
      .pose("torso/arm_r", TrackProperty::RotationX, swing(kStride, 34.0f))
      .pose("torso/arm_l", TrackProperty::RotationZ, {{0.0f, -8.0f}, {kStride, -8.0f}})
      .pose("torso/arm_r", TrackProperty::RotationZ, {{0.0f, 8.0f}, {kStride, 8.0f}})
      .pose("", TrackProperty::PositionY,
            {{0.0f, 0.0f}, {kStride * 0.25f, 0.07f}, {kStride * 0.5f, 0.0f}, {kStride * 0.75f, 0.07f}, {kStride, 0.0f}})
      .pose("torso", TrackProperty::RotationX, {{0.0f, 10.0f}, {kStride, 10.0f}})
      .build();
}

// The child stands turned to the bus on its right, watching it leave, breathing, then turns to chase it just as
// the start sequence lets go (4 s in).
std::shared_ptr<AnimationClip> startTurn() {
  // The body holds its 90 degree yaw until 3.4 s and turns through it in the last 0.6 s, with one
  // step of each leg at 3.7 s and 3.75 s. The torso ends at 10 degrees and the arms at -8 and 8,
  // the values running() holds, so the blend into the run has little left to move.
  return RunnerClip("rotate_90_degree_to_chase", 4.0f, false)
      .pose("", TrackProperty::RotationY, {{0.0f, 90.0f}, {3.4f, 90.0f}, {4.0f, 0.0f}})
      .pose("", TrackProperty::PositionY, {{0.0f, 0.0f}, {1.0f, 0.02f}, {2.0f, 0.0f}, {3.0f, 0.02f}, {4.0f, 0.0f}})
      .pose("torso", TrackProperty::RotationX, {{0.0f, 0.0f}, {3.4f, 0.0f}, {4.0f, 10.0f}})
      .pose("torso/head", TrackProperty::RotationX, {{0.0f, -8.0f}, {3.4f, -8.0f}, {4.0f, 0.0f}})
      .pose("torso/arm_l", TrackProperty::RotationZ, {{0.0f, -6.0f}, {1.0f, -9.0f}, {2.0f, -6.0f}, {3.0f, -9.0f}, {4.0f, -8.0f}})
      .pose("torso/arm_r", TrackProperty::RotationZ, {{0.0f, 6.0f}, {1.0f, 9.0f}, {2.0f, 6.0f}, {3.0f, 9.0f}, {4.0f, 8.0f}})
      .pose("leg_l", TrackProperty::RotationX, {{3.4f, 0.0f}, {3.7f, 30.0f}, {4.0f, 0.0f}})
      .pose("leg_r", TrackProperty::RotationX, {{3.4f, 0.0f}, {3.75f, -25.0f}, {4.0f, 0.0f}})
      .build();
}

std::shared_ptr<AnimationClip> freefall() {
  // This one loops and has no transition out in build(), because the length of a fall is not known
  // beforehand. Whoever starts it must also play the state that follows.
  return RunnerClip("freefall_jump", 0.5f, true)
      .pose("torso/arm_l", TrackProperty::RotationZ, swing(0.5f, 20.0f, -120.0f))
      .pose("torso/arm_r", TrackProperty::RotationZ, swing(0.5f, -20.0f, 120.0f))
      .pose("leg_l", TrackProperty::RotationX, swing(0.5f, 25.0f, 10.0f))
      .pose("leg_r", TrackProperty::RotationX, swing(0.5f, -25.0f, 10.0f))
      .build();
}

// A tall obstacle: knocked back and down. A low one: tripped forward over it.
std::shared_ptr<AnimationClip> hitHigh() {
  // A negative root pitch tips the body backwards: it overshoots to -82 degrees at 0.45 s and
  // settles at -78. The clip does not loop and has no way back to the run, so the runner stays
  // down. The spelling of the name is repeated in build() and must stay the same wherever the
  // state is played.
  return RunnerClip("hit_from_front_heigh", 0.6f, false)
      .pose("", TrackProperty::RotationX, {{0.0f, 0.0f}, {0.45f, -82.0f}, {0.6f, -78.0f}})
      .pose("", TrackProperty::PositionY, {{0.0f, 0.0f}, {0.15f, 0.15f}, {0.45f, 0.1f}})
      .pose("torso/arm_l", TrackProperty::RotationZ, {{0.0f, 0.0f}, {0.3f, -110.0f}})
      .pose("torso/arm_r", TrackProperty::RotationZ, {{0.0f, 0.0f}, {0.3f, 110.0f}})
      .pose("torso/head", TrackProperty::RotationX, {{0.0f, 0.0f}, {0.2f, -25.0f}, {0.6f, -10.0f}})
      .build();
}

std::shared_ptr<AnimationClip> hitLow() {
  // The mirror of hitHigh(): the pitch is positive, so the body goes forwards, to 80 degrees and
  // then back to 76. It is lifted 0.25 at 0.2 s for the trip, and both arms reach out the same
  // way.
  return RunnerClip("hit_from_front_low", 0.6f, false)
      .pose("", TrackProperty::RotationX, {{0.0f, 0.0f}, {0.45f, 80.0f}, {0.6f, 76.0f}})
      .pose("", TrackProperty::PositionY, {{0.0f, 0.0f}, {0.2f, 0.25f}, {0.45f, 0.15f}})
      .pose("torso/arm_l", TrackProperty::RotationX, {{0.0f, 0.0f}, {0.35f, -150.0f}})
      .pose("torso/arm_r", TrackProperty::RotationX, {{0.0f, 0.0f}, {0.35f, -150.0f}})
      .pose("leg_l", TrackProperty::RotationX, {{0.0f, 0.0f}, {0.3f, -40.0f}})
      .build();
}

// A quick lean into the lane change.
std::shared_ptr<AnimationClip> turn(const char* name, float side) {
  // The sign of side picks the direction, -1 for left and 1 for right. For side 1 the body rolls
  // to -16 and yaws to 14 at 0.1 s, the left arm goes out to -35 and the right only to 35 * 0.4 =
  // 14. For side -1 the arms swap roles, giving -14 and 35. Roll and yaw end at zero so the run
  // resumes straight, while the legs make one full scissor and finish where they began.
  return RunnerClip(name, 0.3f, false)
      .pose("", TrackProperty::RotationZ, {{0.0f, 0.0f}, {0.1f, -16.0f * side}, {0.3f, 0.0f}})
      .pose("", TrackProperty::RotationY, {{0.0f, 0.0f}, {0.1f, 14.0f * side}, {0.3f, 0.0f}})
      .pose("leg_l", TrackProperty::RotationX, {{0.0f, 30.0f}, {0.15f, -30.0f}, {0.3f, 30.0f}})
      .pose("leg_r", TrackProperty::RotationX, {{0.0f, -30.0f}, {0.15f, 30.0f}, {0.3f, -30.0f}})
      .pose("torso/arm_l", TrackProperty::RotationZ, {{0.0f, -8.0f}, {0.1f, -35.0f * (side < 0 ? 0.4f : 1.0f)}, {0.3f, -8.0f}})
      .pose("torso/arm_r", TrackProperty::RotationZ, {{0.0f, 8.0f}, {0.1f, 35.0f * (side > 0 ? 0.4f : 1.0f)}, {0.3f, 8.0f}})
      .build();
}

// Only the closing keys and the end events of the jumps follow this length; the middle keys are
// fixed seconds. It must therefore stay above 0.62, where the flip finishes, or the keys fall out
// of order.
constexpr float kJ = kRunnerJumpClipLength;

std::shared_ptr<AnimationClip> jumpTuck() {
  // The legs tuck unevenly, -70 and -40, so the pose does not look stiff, and the arms come down
  // to the run's -8 and 8. All three jumps raise the same event name at kJ, so the end of a jump
  // is reported alike whichever variant was played.
  return RunnerClip("jump", kJ, false)
      .pose("leg_l", TrackProperty::RotationX, {{0.0f, 0.0f}, {0.15f, -70.0f}, {0.5f, -60.0f}, {kJ, 0.0f}})
      .pose("leg_r", TrackProperty::RotationX, {{0.0f, 0.0f}, {0.15f, -40.0f}, {0.5f, -50.0f}, {kJ, 0.0f}})
      .pose("torso/arm_l", TrackProperty::RotationZ, {{0.0f, 0.0f}, {0.15f, -140.0f}, {0.55f, -120.0f}, {kJ, -8.0f}})
      .pose("torso/arm_r", TrackProperty::RotationZ, {{0.0f, 0.0f}, {0.15f, 140.0f}, {0.55f, 120.0f}, {kJ, 8.0f}})
      .event(kJ, "onJumpAnimationEventEnd")
      .build();
}

// A stride through the air: one leg forward, one back, arms wide.
std::shared_ptr<AnimationClip> jumpStride() {
  // Arms oppose legs as in the run: the left leg goes to -75 with the left arm at 60, the right
  // leg to 50 with the right arm at -80. The legs hold their spread until about 0.5 s, while arms
  // and torso already start back after 0.2 s.
  return RunnerClip("jump_1", kJ, false)
      .pose("leg_l", TrackProperty::RotationX, {{0.0f, 0.0f}, {0.2f, -75.0f}, {0.5f, -70.0f}, {kJ, 0.0f}})
      .pose("leg_r", TrackProperty::RotationX, {{0.0f, 0.0f}, {0.2f, 50.0f}, {0.5f, 45.0f}, {kJ, 0.0f}})
      .pose("torso/arm_l", TrackProperty::RotationX, {{0.0f, 0.0f}, {0.2f, 60.0f}, {kJ, 0.0f}})
      .pose("torso/arm_r", TrackProperty::RotationX, {{0.0f, 0.0f}, {0.2f, -80.0f}, {kJ, 0.0f}})
      .pose("torso", TrackProperty::RotationX, {{0.0f, 6.0f}, {0.2f, 18.0f}, {kJ, 6.0f}})
      .event(kJ, "onJumpAnimationEventEnd")
      .build();
}

// The rare one: a full front flip.
std::shared_ptr<AnimationClip> jumpFlip() {
  // The spin is one eased curve from 0 to 360 degrees between 0.05 s and 0.62 s. A full turn is
  // the same orientation as none, so the body is upright again 0.08 s before the clip ends and the
  // legs can unfold for the landing.
  return RunnerClip("jump_2", kJ, false)
      .track("", TrackProperty::RotationX, AnimationCurve::easeInOut(0.05f, 0.0f, 0.62f, 360.0f))
      .pose("leg_l", TrackProperty::RotationX, {{0.0f, 0.0f}, {0.15f, -90.0f}, {0.5f, -90.0f}, {kJ, 0.0f}})
      .pose("leg_r", TrackProperty::RotationX, {{0.0f, 0.0f}, {0.15f, -90.0f}, {0.5f, -90.0f}, {kJ, 0.0f}})
      .pose("torso/arm_l", TrackProperty::RotationX, {{0.0f, 0.0f}, {0.15f, -60.0f}, {0.55f, -60.0f}, {kJ, 0.0f}})
      .pose("torso/arm_r", TrackProperty::RotationX, {{0.0f, 0.0f}, {0.15f, -60.0f}, {0.55f, -60.0f}, {kJ, 0.0f}})
      .event(kJ, "onJumpAnimationEventEnd")
      .build();
}

// The slides go down in 0.12 s, hold until 0.8 s and use what remains to stand up, 0.15 s at the
// present 0.95. This length must stay above 0.8 to keep the keys in order.
constexpr float kS = kRunnerSlideClipLength;

// Feet first, leaning back, one hand trailing on the road.
std::shared_ptr<AnimationClip> slideBack() {
  // The whole body leans back from the root, and the root is raised 0.18 for as long as the lean
  // lasts. The head tips 30 degrees the other way, which keeps the face towards the road ahead.
  return RunnerClip("slide", kS, false)
      .pose("", TrackProperty::RotationX, {{0.0f, 0.0f}, {0.12f, -62.0f}, {0.8f, -62.0f}, {kS, 0.0f}})
      .pose("", TrackProperty::PositionY, {{0.0f, 0.0f}, {0.12f, 0.18f}, {0.8f, 0.18f}, {kS, 0.0f}})
      .pose("leg_l", TrackProperty::RotationX, {{0.0f, 0.0f}, {0.12f, -20.0f}, {0.8f, -20.0f}, {kS, 0.0f}})
      .pose("leg_r", TrackProperty::RotationX, {{0.0f, 0.0f}, {0.12f, 10.0f}, {0.8f, 10.0f}, {kS, 0.0f}})
      .pose("torso/arm_r", TrackProperty::RotationZ, {{0.0f, 0.0f}, {0.12f, 60.0f}, {0.8f, 60.0f}, {kS, 8.0f}})
      .pose("torso/head", TrackProperty::RotationX, {{0.0f, 0.0f}, {0.12f, 30.0f}, {0.8f, 30.0f}, {kS, 0.0f}})
      .event(kS, "onSlideAnimationEventEnd")
      .build();
}

// A baseball slide: one leg tucked, arms up.
std::shared_ptr<AnimationClip> slideBaseball() {
  return RunnerClip("slide_1", kS, false)
      .pose("", TrackProperty::RotationX, {{0.0f, 0.0f}, {0.12f, -55.0f}, {0.8f, -55.0f}, {kS, 0.0f}})
      .pose("", TrackProperty::PositionY, {{0.0f, 0.0f}, {0.12f, 0.15f}, {0.8f, 0.15f}, {kS, 0.0f}})
      .pose("leg_l", TrackProperty::RotationX, {{0.0f, 0.0f}, {0.12f, -35.0f}, {0.8f, -35.0f}, {kS, 0.0f}})
      .pose("leg_r", TrackProperty::RotationX, {{0.0f, 0.0f}, {0.12f, 70.0f}, {0.8f, 70.0f}, {kS, 0.0f}})
      .pose("torso/arm_l", TrackProperty::RotationZ, {{0.0f, 0.0f}, {0.12f, -150.0f}, {0.8f, -150.0f}, {kS, -8.0f}})
      .pose("torso/arm_r", TrackProperty::RotationZ, {{0.0f, 0.0f}, {0.12f, 150.0f}, {0.8f, 150.0f}, {kS, 8.0f}})
      .event(kS, "onSlideAnimationEventEnd")
      .build();
}

// A knee slide, body upright and arms out: no dust.
std::shared_ptr<AnimationClip> slideKnees() {
  // The root does not pitch here as in the other two slides; it sinks by 0.45 instead, while both
  // legs fold to 85 degrees.
  return RunnerClip("slide_2", kS, false)
      .pose("", TrackProperty::PositionY, {{0.0f, 0.0f}, {0.12f, -0.45f}, {0.8f, -0.45f}, {kS, 0.0f}})
      .pose("leg_l", TrackProperty::RotationX, {{0.0f, 0.0f}, {0.12f, 85.0f}, {0.8f, 85.0f}, {kS, 0.0f}})
      .pose("leg_r", TrackProperty::RotationX, {{0.0f, 0.0f}, {0.12f, 85.0f}, {0.8f, 85.0f}, {kS, 0.0f}})
      .pose("torso", TrackProperty::RotationX, {{0.0f, 6.0f}, {0.12f, -15.0f}, {0.8f, -15.0f}, {kS, 6.0f}})
      .pose("torso/arm_l", TrackProperty::RotationZ, {{0.0f, 0.0f}, {0.12f, -85.0f}, {0.8f, -85.0f}, {kS, -8.0f}})
      .pose("torso/arm_r", TrackProperty::RotationZ, {{0.0f, 0.0f}, {0.12f, 85.0f}, {0.8f, 85.0f}, {kS, 8.0f}})
      .event(kS, "onSlideAnimationEventEnd")
      .build();
}

std::shared_ptr<tw::AnimatorController> build() {
  auto c = std::make_shared<tw::AnimatorController>();
  // The running state takes its playback speed from this parameter. At the default of 1 a cycle
  // lasts kStride; at 0.5 it would last 1.12 s.
  c->addFloat("speed_running", 1.0f);
  tw::AnimatorState& run = c->addState("running", running());
  run.speed = 1.0f;
  run.speedParameter = "speed_running";
  c->addState("rotate_90_degree_to_chase", startTurn());
  c->addState("freefall_jump", freefall());
  c->addState("hit_from_front_heigh", hitHigh());
  c->addState("hit_from_front_low", hitLow());
  c->addState("left_turn", turn("left_turn", -1.0f));
  c->addState("right_turn", turn("right_turn", 1.0f));
  c->addState("jump", jumpTuck());
  c->addState("jump_1", jumpStride());
  c->addState("jump_2", jumpFlip());
  c->addState("slide", slideBack());
  c->addState("slide_1", slideBaseball());
  c->addState("slide_2", slideKnees());
  // Every one-shot but the hits flows back into the run when it ends.
  for (const char* s : {"rotate_90_degree_to_chase", "left_turn", "right_turn", "jump", "jump_1", "jump_2", "slide",
                        "slide_1", "slide_2"}) {
    // The names in this list must match the addState() names above exactly, since a transition
    // finds its states by string.
    tw::AnimatorTransition& t = c->addTransition(s, "running");
    t.hasExitTime = true;
    // Exit time is a fraction of the clip, not seconds, so 1.0 suits the 0.3 s turn and the 4 s
    // start alike. Leaving earlier would cut off the end events, which sit on the very last key.
    t.exitTime = 1.0f;
    t.duration = 0.08f;
  }
  return c;
}

std::shared_ptr<tw::AnimatorController> buildMenu() {
  constexpr float kL = 3.0f;
  auto c = std::make_shared<tw::AnimatorController>();
  // The loop holds three bounces of one second each, and a single wave between 1.8 s and 2.85 s in
  // which the right arm goes up to 150 degrees, dips to 125 and repeats. Each channel ends on its
  // starting value so the loop shows no seam.
  c->addState("idle", RunnerClip("idle", kL, true)
                          .pose("", TrackProperty::PositionY, {{0.0f, 0.0f}, {0.5f, 0.04f}, {1.0f, 0.0f}, {1.5f, 0.04f},
                                                               {2.0f, 0.0f}, {2.5f, 0.04f}, {kL, 0.0f}})
                          .pose("torso", TrackProperty::RotationX, {{0.0f, 2.0f}, {1.5f, 4.0f}, {kL, 2.0f}})
                          .pose("torso/arm_r", TrackProperty::RotationZ,
                                {{0.0f, 8.0f}, {1.8f, 8.0f}, {2.0f, 150.0f}, {2.2f, 125.0f}, {2.4f, 150.0f}, {2.6f, 125.0f},
                                 {2.85f, 8.0f}, {kL, 8.0f}})
                          .pose("torso/arm_l", TrackProperty::RotationZ, {{0.0f, -8.0f}, {kL, -8.0f}})
                          .pose("torso/head", TrackProperty::RotationX, {{0.0f, 0.0f}, {1.8f, 0.0f}, {2.1f, -8.0f}, {2.85f, 0.0f}, {kL, 0.0f}})
                          .build());
  return c;
}

}  // namespace

std::shared_ptr<tw::AnimatorController> runnerMenuAnimatorController() {
  // Kept for the life of the program and shared, so a change made to the controller through one
  // holder shows in all of them.
  static const std::shared_ptr<tw::AnimatorController> controller = buildMenu();
  return controller;
}

std::shared_ptr<tw::AnimatorController> runnerAnimatorController() {
  static const std::shared_ptr<tw::AnimatorController> controller = build();
  return controller;
}

}  // namespace tarnwick
