/*
 * Builds the animation state machines of the vehicles and of the two boards' riders, with the
 * keyframes written out as numbers. Each builder lists the channels its clips drive with their
 * rest values, adds one looping state and its one-shots on layer 0, links one-shots back to the
 * loop, and gives turning wheels or a propeller a layer of their own. A board and its rider are
 * two separate machines, while the scooter and aeroplane clips reach into the rider by path. The
 * functions at the end build a machine on the first call and hand out the same object from then
 * on.
 */
#include "src/scenes/VehicleAnimators.h"

#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "src/scenes/ClipMaker.h"

namespace tarnwick {

namespace {

using tw::AnimationClip;
using tw::AnimationCurve;
using P = tw::TrackProperty;
using Keys = std::vector<std::pair<float, float>>;
using Clip = std::shared_ptr<AnimationClip>;

// Jump clips put their last key at kJ but write the earlier times as plain numbers, the latest
// being 0.64 s for the landing bump of the one-wheel board and the car. The jump length has to
// stay above that, or the keys would no longer run in time order.
constexpr float kJ = kVehicleJumpClipLength;
// Slide clips hold their low pose until 0.78 or 0.8 s and are back at rest by kS. At 0.95 that
// leaves about 0.15 s for getting up; a length of 0.8 or less would leave nothing.
constexpr float kS = kVehicleSlideClipLength;

// Every one-shot but the hits flows back into riding when it ends.
void returnToRide(tw::AnimatorController& c, const std::vector<const char*>& states, const char* ride, int layer = 0) {
  // States are named by string here, so each name has to be spelt exactly as in its addState call,
  // and the layer has to be the one both states were added to.
  for (const char* s : states) {
    // The reference is filled in before the next addTransition call, so none is held while the
    // controller gains more transitions.
    tw::AnimatorTransition& t = c.addTransition(s, ride, layer);
    // No condition is set, so reaching the exit time is what starts the way back. The same 1.0
    // serves clips from 0.35 s to 4 s long: it counts in clip lengths, not in seconds.
    t.hasExitTime = true;
    t.exitTime = 1.0f;
    t.duration = 0.1f;
  }
}

// Wheels (or a propeller) turning for as long as the machine runs, on a layer of their own, so
// no state of the body stops them.
Clip spin(const char* name, const std::vector<std::string>& paths, P axis, float period) {
  // The period is both the clip's length and the time of one full turn, so a smaller period is a
  // faster wheel: 0.35 s gives about 2.9 turns a second, 0.12 s about 8.3.
  auto clip = std::make_shared<AnimationClip>(name, period, true);
  // The line is straight to keep the speed even, and it ends on 360 degrees, the same attitude as
  // 0, so the restart of the loop doesn't show. Paths given together share one clip and turn in
  // step.
  for (const std::string& path : paths) clip->addTrack(path, axis, AnimationCurve::linear(0.0f, 0.0f, period, 360.0f));
  return clip;
}

// ---- the riders of the boards ------------------------------------------------------------------

// The child's rest pose as one of the boards' riders holds it; path prefix "" (the rider's own
// machine) or "rider/" (a vehicle machine that drives its rider).
struct RiderRest {
  // The stances further down are brace lists filled in by position, so inserting or reordering a
  // field here shifts their numbers without an error from the compiler. New fields belong at the
  // end, with a default.
  float y = 0.0f;        // the rider object's height above its parent
  float yaw = 0.0f;      // turned on the board
  // Forward lean in degrees. The clips come back to this value, not to zero, when a move is over.
  float torso = 8.0f;
  // Relative to the body, since the head hangs below the torso and the torso below the turned
  // rider. With yaw 90 and headYaw -70 the face ends up 20 degrees off the road's direction.
  float headYaw = 0.0f;
  // One positive number serves both arms; riderChannels and the clips give the left side the minus
  // sign.
  float armZ = 40.0f;    // arms out for balance (left -armZ, right +armZ)
  float legZ = 0.0f;     // feet apart (left -legZ, right +legZ)
  float armLX = 0.0f;    // the left arm reaching forward (negative) or back
  // The two arm pitches are separate values, unlike armZ and legZ, so a stance can hold one arm
  // forward and the other back.
  float armRX = 0.0f;
};

// Turns a stance into the channel list with the rest value of each joint that a rider clip may
// move. Paths start at the rider itself, so the result fits an animator sitting on the rider, not
// one on the vehicle above it.
ClipChannels riderChannels(const RiderRest& r) {
  // Left and right are mirrored by sign: an armZ of 20 becomes -20 on arm_l and 20 on arm_r, and a
  // legZ of 14 becomes -14 and 14. A joint the clips are to pose should have its entry here, so
  // that there is a rest value for it.
  return {
      {{"", P::PositionY}, r.y},           {{"", P::PositionZ}, 0.0f},
      {{"", P::RotationX}, 0.0f},          {{"", P::RotationY}, r.yaw},
      {{"", P::RotationZ}, 0.0f},          {{"torso", P::RotationX}, r.torso},
      {{"torso/head", P::RotationX}, 0.0f}, {{"torso/head", P::RotationY}, r.headYaw},
      {{"torso/arm_l", P::RotationX}, r.armLX}, {{"torso/arm_l", P::RotationZ}, -r.armZ},
      {{"torso/arm_r", P::RotationX}, r.armRX}, {{"torso/arm_r", P::RotationZ}, r.armZ},
      {{"leg_l", P::RotationX}, 0.0f},     {{"leg_r", P::RotationX}, 0.0f},
      {{"leg_l", P::RotationZ}, -r.legZ},  {{"leg_r", P::RotationZ}, r.legZ},
  };
}

// Knocked back off by a tall obstacle; flung forward over a low one. Both end lying on the road
// and stay there (no way back but a revive, which plays riding again).
Clip riderHitHigh(const ClipChannels& ch, const RiderRest& r) {
  // The first keys repeat the stance, so the fall begins where riding left off, and the turn to
  // yaw 0 within 0.12 s makes the body tip along the road whatever way it stood. For a rest height
  // of 0.42 the rider rises to 0.77 at 0.15 s, drops to 0.1 at 0.5 s and settles at 0.05.
  return ClipMaker(ch, "hit_from_front_heigh", 0.7f, false)
      .pose("", P::RotationY, {{0.0f, r.yaw}, {0.12f, 0.0f}})
      .pose("", P::RotationX, {{0.0f, 0.0f}, {0.5f, -85.0f}, {0.7f, -80.0f}})
      .pose("", P::PositionY, {{0.0f, r.y}, {0.15f, r.y + 0.35f}, {0.5f, 0.1f}, {0.7f, 0.05f}})
      .pose("", P::PositionZ, {{0.0f, 0.0f}, {0.5f, -0.6f}})
      .pose("torso/arm_l", P::RotationZ, {{0.0f, -r.armZ}, {0.3f, -120.0f}})
      .pose("torso/arm_r", P::RotationZ, {{0.0f, r.armZ}, {0.3f, 120.0f}})
      .pose("torso/head", P::RotationX, {{0.0f, 0.0f}, {0.2f, -25.0f}, {0.7f, -10.0f}})
      .pose("torso/head", P::RotationY, {{0.0f, r.headYaw}, {0.12f, 0.0f}})
      .build();
}

// The counterpart of riderHitHigh with the signs turned round: pitch goes to +85 instead of -85
// degrees and the body travels 1.1 forward instead of 0.6 back.
Clip riderHitLow(const ClipChannels& ch, const RiderRest& r) {
  // The arc is higher than in the backward fall: from a rest height of 0.42 it peaks at 0.92 after
  // 0.2 s. The last 0.15 s ease the pitch from 85 to 80 degrees, a small settling after the
  // landing.
  return ClipMaker(ch, "hit_from_front_low", 0.7f, false)
      .pose("", P::RotationY, {{0.0f, r.yaw}, {0.12f, 0.0f}})
      .pose("", P::RotationX, {{0.0f, 0.0f}, {0.5f, 85.0f}, {0.7f, 80.0f}})
      .pose("", P::PositionY, {{0.0f, r.y}, {0.2f, r.y + 0.5f}, {0.55f, 0.15f}, {0.7f, 0.1f}})
      .pose("", P::PositionZ, {{0.0f, 0.0f}, {0.55f, 1.1f}})
      .pose("torso/arm_l", P::RotationX, {{0.0f, 0.0f}, {0.35f, -150.0f}})
      .pose("torso/arm_r", P::RotationX, {{0.0f, 0.0f}, {0.35f, -150.0f}})
      .pose("leg_l", P::RotationX, {{0.0f, 0.0f}, {0.3f, -40.0f}})
      .pose("torso/head", P::RotationY, {{0.0f, r.headYaw}, {0.12f, 0.0f}})
      .build();
}

// ---- one-wheel board ----------------------------------------------------------------------------

std::shared_ptr<tw::AnimatorController> buildOneWheelBoard() {
  // The wheel isn't in this list, because the spin clip on layer 1 drives it. Keeping the two sets
  // of channels apart lets the board lean and jump without disturbing the turning.
  static const ClipChannels ch = {
      {{"", P::PositionY}, 0.0f}, {{"", P::RotationX}, 0.0f}, {{"", P::RotationY}, 0.0f}, {{"", P::RotationZ}, 0.0f}};
  // The riding loop goes in first, then the one-shots that return to it. Its first and last keys
  // are equal (-2 and 1.5 degrees), which a looping clip needs to restart without a jerk.
  auto c = std::make_shared<tw::AnimatorController>();
  // A constant small rocking: the board keeps its balance.
  c->addState("one_wheel_ride", ClipMaker(ch, "one_wheel_ride", 1.6f, true)
                                    .pose("", P::RotationX, {{0.0f, -2.0f}, {0.8f, 2.0f}, {1.6f, -2.0f}})
                                    .pose("", P::RotationZ, {{0.0f, 1.5f}, {0.4f, -1.5f}, {1.2f, 1.5f}, {1.6f, 1.5f}})
                                    .build());
  // One body makes both turns, with side flipping the signs. For the left turn side is -1, so the
  // bank peaks at +22 degrees and the yaw at -12; the right turn gives -22 and +12. Both peak at
  // 0.12 s and are back at zero by 0.35 s.
  for (auto [name, side] : {std::pair{"one_wheel_left_turn", -1.0f}, std::pair{"one_wheel_right_turn", 1.0f}})
    c->addState(name, ClipMaker(ch, name, 0.35f, false)
                          .pose("", P::RotationZ, {{0.0f, 0.0f}, {0.12f, -22.0f * side}, {0.35f, 0.0f}})
                          .pose("", P::RotationY, {{0.0f, 0.0f}, {0.12f, 12.0f * side}, {0.35f, 0.0f}})
                          .build());
  // Nose up off the road, level in the air, a bump on landing.
  c->addState("on_wheel_jump", ClipMaker(ch, "on_wheel_jump", kJ, false)
                                   .pose("", P::RotationX, {{0.0f, 0.0f}, {0.1f, -24.0f}, {0.3f, -6.0f}, {0.6f, 8.0f}, {kJ, 0.0f}})
                                   .pose("", P::PositionY, {{0.0f, 0.0f}, {0.25f, 0.12f}, {0.6f, 0.0f}, {0.64f, -0.05f}, {kJ, 0.0f}})
                                   .build());
  // The one-shots begin and end at zero, while the ride starts from a tilt of -2 and 1.5 degrees;
  // the short transition covers that small difference.
  returnToRide(*c, {"one_wheel_left_turn", "one_wheel_right_turn", "on_wheel_jump"}, "one_wheel_ride");
  // Layer 1 holds this one looping state and has no transitions. The path has to match the child
  // called "wheel" under the board.
  c->addState("one_wheel_spin", spin("one_wheel_spin", {"wheel"}, P::RotationX, 0.35f), 1);
  return c;
}

// The rider stands sideways across the board, facing right, looking down the road, in a
// surfer's stance: one arm reaching out to each side of the road, which is what reads from behind.
const RiderRest kOneWheelRider{kOneWheelDeckTop, 90.0f, 10.0f, -70.0f, 20.0f, 14.0f, -65.0f, 60.0f};

// The rider's machine works in the board's space, since the rider is a child of the board: a lean
// of the board carries the rider along, and these clips add to it. In field order, the stance
// stands at deck height, turned 90 degrees, with the left arm at -65 and the right at 60.
std::shared_ptr<tw::AnimatorController> buildOneWheelRider() {
  // Most keys are written from r rather than as bare numbers, so a change to the stance carries
  // through to where the clips start and end.
  const RiderRest& r = kOneWheelRider;
  // The hit clips get this same list, so all the states of the machine agree on the rest pose.
  static const ClipChannels ch = riderChannels(kOneWheelRider);
  auto c = std::make_shared<tw::AnimatorController>();
  // The loop sways around the stance: each swing is given the clip's own 1.4 s and the joint's
  // rest value, and the arms get 10 and -10 so that they move against each other. The body sinks
  // 0.03 at half time and is back at r.y for the restart.
  c->addState("one_wheel_idle", ClipMaker(ch, "one_wheel_idle", 1.4f, true)
                                    .pose("torso/arm_l", P::RotationX, swing(1.4f, 10.0f, r.armLX))
                                    .pose("torso/arm_r", P::RotationX, swing(1.4f, -10.0f, r.armRX))
                                    .pose("torso", P::RotationX, swing(1.4f, 4.0f, r.torso))
                                    .pose("", P::PositionY, {{0.0f, r.y}, {0.7f, r.y - 0.03f}, {1.4f, r.y}})
                                    .build());
  // Facing the road, head turned to the bus; then the quarter turn into the riding stance as the
  // sequence lets go (4 s in).
  c->addState("one_wheel_idle_90_degree_rotate",
              ClipMaker(ch, "one_wheel_idle_90_degree_rotate", 4.0f, false)
                  .pose("", P::RotationY, {{0.0f, 0.0f}, {3.4f, 0.0f}, {4.0f, r.yaw}})
                  .pose("torso/head", P::RotationY, {{0.0f, 45.0f}, {3.0f, 45.0f}, {3.5f, 0.0f}, {4.0f, r.headYaw}})
                  .pose("torso/arm_l", P::RotationZ, {{0.0f, -8.0f}, {3.4f, -8.0f}, {4.0f, -r.armZ}})
                  .pose("torso/arm_r", P::RotationZ, {{0.0f, 8.0f}, {3.4f, 8.0f}, {4.0f, r.armZ}})
                  .pose("leg_l", P::RotationZ, {{0.0f, -4.0f}, {3.4f, -4.0f}, {4.0f, -r.legZ}})
                  .pose("leg_r", P::RotationZ, {{0.0f, 4.0f}, {3.4f, 4.0f}, {4.0f, r.legZ}})
                  .pose("", P::PositionY, {{0.0f, r.y}, {1.0f, r.y + 0.02f}, {2.0f, r.y}, {3.0f, r.y + 0.02f}, {4.0f, r.y}})
                  .build());
  // Arms thrown up, body stretched, then a soft landing.
  c->addState("one_wheel_character_jump",
              ClipMaker(ch, "one_wheel_character_jump", kJ, false)
                  .pose("torso/arm_l", P::RotationZ, {{0.0f, -r.armZ}, {0.15f, -150.0f}, {0.5f, -120.0f}, {kJ, -r.armZ}})
                  .pose("torso/arm_r", P::RotationZ, {{0.0f, r.armZ}, {0.15f, 150.0f}, {0.5f, 120.0f}, {kJ, r.armZ}})
                  .pose("torso", P::RotationX, {{0.0f, r.torso}, {0.15f, -6.0f}, {0.55f, 20.0f}, {kJ, r.torso}})
                  .pose("", P::PositionY, {{0.0f, r.y}, {0.2f, r.y + 0.15f}, {0.55f, r.y - 0.08f}, {kJ, r.y}})
                  .build());
  // Crouched low over the board, feet wide, chest down.
  c->addState("one_wheel_character_slide",
              ClipMaker(ch, "one_wheel_character_slide", kS, false)
                  .pose("", P::PositionY, {{0.0f, r.y}, {0.12f, r.y - 0.25f}, {0.8f, r.y - 0.25f}, {kS, r.y}})
                  .pose("leg_l", P::RotationZ, {{0.0f, -r.legZ}, {0.12f, -38.0f}, {0.8f, -38.0f}, {kS, -r.legZ}})
                  .pose("leg_r", P::RotationZ, {{0.0f, r.legZ}, {0.12f, 38.0f}, {0.8f, 38.0f}, {kS, r.legZ}})
                  .pose("torso", P::RotationX, {{0.0f, r.torso}, {0.12f, 60.0f}, {0.8f, 60.0f}, {kS, r.torso}})
                  .pose("torso/head", P::RotationX, {{0.0f, 0.0f}, {0.12f, -45.0f}, {0.8f, -45.0f}, {kS, 0.0f}})
                  .build());
  // Both hits are built from this rider's stance, so they start at its height and yaw. The
  // skateboard rider registers the same two state names with clips made from its own stance.
  c->addState("hit_from_front_heigh", riderHitHigh(ch, r));
  c->addState("hit_from_front_low", riderHitLow(ch, r));
  // The 4 s start clip ends exactly on the stance (yaw 90, head -70, arms 20, legs 14), so the
  // idle loop can take over without a visible change of pose.
  returnToRide(*c, {"one_wheel_idle_90_degree_rotate", "one_wheel_character_jump", "one_wheel_character_slide"},
               "one_wheel_idle");
  return c;
}

// ---- skateboard --------------------------------------------------------------------------------

std::shared_ptr<tw::AnimatorController> buildSkateboardBoard() {
  // Same four channels as the one-wheel board; both pairs of wheels are left to layer 1.
  static const ClipChannels ch = {{{"", P::PositionY}, 0.0f}, {{"", P::RotationX}, 0.0f},
                                  {{"", P::RotationY}, 0.0f}, {{"", P::RotationZ}, 0.0f}};
  // The ride is a bounce of just 0.01 in height every 0.3 s, with no tilt, so the turns start and
  // finish level with it.
  auto c = std::make_shared<tw::AnimatorController>();
  // The rattle of small wheels on tarmac.
  c->addState("skateboard_ride", ClipMaker(ch, "skateboard_ride", 0.3f, true)
                                     .pose("", P::PositionY, {{0.0f, 0.0f}, {0.15f, 0.01f}, {0.3f, 0.0f}})
                                     .build());
  // With side -1 the left turn banks +14 and yaws -16 degrees. The peak at 0.12 s and the length
  // of 0.4 s are the same as in the rider's turn clips, which keeps the two together when they are
  // started at once.
  for (auto [name, side] : {std::pair{"skateboard_left_turn", -1.0f}, std::pair{"skateboard_right_turn", 1.0f}})
    c->addState(name, ClipMaker(ch, name, 0.4f, false)
                          .pose("", P::RotationZ, {{0.0f, 0.0f}, {0.12f, -14.0f * side}, {0.4f, 0.0f}})
                          .pose("", P::RotationY, {{0.0f, 0.0f}, {0.12f, 16.0f * side}, {0.4f, 0.0f}})
                          .build());
  // An ollie with a kickflip: the tail pops, the board spins once about its length, and is
  // caught level under the feet.
  c->addState("skateboard_jump", ClipMaker(ch, "skateboard_jump", kJ, false)
                                     .pose("", P::RotationX, {{0.0f, 0.0f}, {0.08f, -28.0f}, {0.22f, 0.0f}, {kJ, 0.0f}})
                                     .track("", P::RotationZ, AnimationCurve::easeInOut(0.1f, 0.0f, 0.45f, 360.0f))
                                     .pose("", P::PositionY, {{0.0f, 0.0f}, {0.25f, 0.3f}, {0.5f, 0.1f}, {kJ, 0.0f}})
                                     .build());
  // The flip in skateboard_jump is a single eased curve from 0.1 to 0.45 s that finishes at 360
  // degrees, the same attitude as the ride's 0. The height comes down after it and reaches zero at
  // the end of the clip.
  returnToRide(*c, {"skateboard_left_turn", "skateboard_right_turn", "skateboard_jump"}, "skateboard_ride");
  // One turn in 0.2 s, five a second. Each path is a whole pair of wheels, so two tracks move all
  // four.
  c->addState("skateboard_wheels", spin("skateboard_wheels", {"wheels_front", "wheels_rear"}, P::RotationX, 0.2f), 1);
  return c;
}

// The skater faces down the road, knees soft, arms a little out.
const RiderRest kSkater{kSkateboardDeckTop, 0.0f, 12.0f, 0.0f, 18.0f, 6.0f};

// The stance lists six values and leaves both arm pitches at their default of 0, which is why the
// arm swings below start and end at a plain 0. Height, lean, arms and legs come from r.
std::shared_ptr<tw::AnimatorController> buildSkateboardRider() {
  const RiderRest& r = kSkater;
  static const ClipChannels ch = riderChannels(kSkater);
  auto c = std::make_shared<tw::AnimatorController>();
  // The riding loop: the right foot pushes off the road behind, the arms swing against it.
  constexpr float kPush = 1.0f;
  // This loop takes the place of an idle: the one-shots return to it, so its keys at 0 and kPush
  // are equal. The right leg goes to -15 degrees first and then to 40 at 0.6 s, while the torso
  // leans from 12 to 22 and the body dips by 0.06.
  c->addState("skateboarding_leg_push",
              ClipMaker(ch, "skateboarding_leg_push", kPush, true)
                  .pose("leg_r", P::RotationX, {{0.0f, 0.0f}, {0.3f, -15.0f}, {0.6f, 40.0f}, {kPush, 0.0f}})
                  .pose("leg_r", P::RotationZ, {{0.0f, r.legZ}, {0.3f, 12.0f}, {0.6f, 12.0f}, {kPush, r.legZ}})
                  .pose("torso", P::RotationX, {{0.0f, r.torso}, {0.5f, 22.0f}, {kPush, r.torso}})
                  .pose("torso/arm_l", P::RotationX, {{0.0f, 0.0f}, {0.6f, -30.0f}, {kPush, 0.0f}})
                  .pose("torso/arm_r", P::RotationX, {{0.0f, 0.0f}, {0.6f, 30.0f}, {kPush, 0.0f}})
                  .pose("", P::PositionY, {{0.0f, r.y}, {0.5f, r.y - 0.06f}, {kPush, r.y}})
                  .build());
  // Turned to the bus, board under one foot, then round to the road and off.
  c->addState("skateboard_idle_90_degree",
              ClipMaker(ch, "skateboard_idle_90_degree", 4.0f, false)
                  .pose("", P::RotationY, {{0.0f, 90.0f}, {3.4f, 90.0f}, {4.0f, r.yaw}})
                  .pose("torso/arm_l", P::RotationZ, {{0.0f, -6.0f}, {3.4f, -6.0f}, {4.0f, -r.armZ}})
                  .pose("torso/arm_r", P::RotationZ, {{0.0f, 6.0f}, {1.5f, 10.0f}, {3.4f, 6.0f}, {4.0f, r.armZ}})
                  .pose("torso", P::RotationX, {{0.0f, 0.0f}, {3.4f, 0.0f}, {4.0f, r.torso}})
                  .pose("", P::PositionY, {{0.0f, r.y}, {1.0f, r.y + 0.02f}, {2.0f, r.y}, {3.0f, r.y + 0.02f}, {4.0f, r.y}})
                  .build());
  // The rider leans 18 degrees on top of the board's 14, so 32 in all at 0.12 s when both turns
  // play together. The arms spread to 70 on both sides whichever way the turn goes, so side
  // touches the lean alone.
  for (auto [name, side] : {std::pair{"skate_character_left_turn", -1.0f}, std::pair{"skate_character_right_turn", 1.0f}})
    c->addState(name, ClipMaker(ch, name, 0.4f, false)
                          .pose("", P::RotationZ, {{0.0f, 0.0f}, {0.12f, -18.0f * side}, {0.4f, 0.0f}})
                          .pose("torso/arm_l", P::RotationZ, {{0.0f, -r.armZ}, {0.12f, -70.0f}, {0.4f, -r.armZ}})
                          .pose("torso/arm_r", P::RotationZ, {{0.0f, r.armZ}, {0.12f, 70.0f}, {0.4f, r.armZ}})
                          .build());
  // Knees up to meet the board, arms out, a crouch on landing.
  c->addState("skate_character_jump",
              ClipMaker(ch, "skate_character_jump", kJ, false)
                  .pose("leg_l", P::RotationX, {{0.0f, 0.0f}, {0.15f, -45.0f}, {0.5f, -35.0f}, {kJ, 0.0f}})
                  .pose("leg_r", P::RotationX, {{0.0f, 0.0f}, {0.15f, -35.0f}, {0.5f, -25.0f}, {kJ, 0.0f}})
                  .pose("torso/arm_l", P::RotationZ, {{0.0f, -r.armZ}, {0.15f, -100.0f}, {kJ, -r.armZ}})
                  .pose("torso/arm_r", P::RotationZ, {{0.0f, r.armZ}, {0.15f, 100.0f}, {kJ, r.armZ}})
                  .pose("", P::PositionY, {{0.0f, r.y}, {0.25f, r.y + 0.3f}, {0.5f, r.y + 0.1f}, {0.62f, r.y - 0.06f}, {kJ, r.y}})
                  .build());
  // Down on the board, one hand holding its edge.
  c->addState("skate_character_slide",
              ClipMaker(ch, "skate_character_slide", kS, false)
                  .pose("", P::PositionY, {{0.0f, r.y}, {0.12f, r.y - 0.3f}, {0.8f, r.y - 0.3f}, {kS, r.y}})
                  .pose("leg_l", P::RotationZ, {{0.0f, -r.legZ}, {0.12f, -40.0f}, {0.8f, -40.0f}, {kS, -r.legZ}})
                  .pose("leg_r", P::RotationZ, {{0.0f, r.legZ}, {0.12f, 40.0f}, {0.8f, 40.0f}, {kS, r.legZ}})
                  .pose("torso", P::RotationX, {{0.0f, r.torso}, {0.12f, 55.0f}, {0.8f, 55.0f}, {kS, r.torso}})
                  .pose("torso/arm_r", P::RotationX, {{0.0f, 0.0f}, {0.12f, -40.0f}, {0.8f, -40.0f}, {kS, 0.0f}})
                  .pose("torso/head", P::RotationX, {{0.0f, 0.0f}, {0.12f, -40.0f}, {0.8f, -40.0f}, {kS, 0.0f}})
                  .build());
  // From the skater's rest height of 0.2 the backward fall peaks at 0.55 and the forward one at
  // 0.7.
  c->addState("hit_from_front_heigh", riderHitHigh(ch, r));
  c->addState("hit_from_front_low", riderHitLow(ch, r));
  // The turns are in this list too, unlike in the one-wheel rider's machine, which has no turn
  // states and follows its board's lean.
  returnToRide(*c,
               {"skateboard_idle_90_degree", "skate_character_left_turn", "skate_character_right_turn",
                "skate_character_jump", "skate_character_slide"},
               "skateboarding_leg_push");
  return c;
}

// ---- scooter -----------------------------------------------------------------------------------

std::shared_ptr<tw::AnimatorController> buildScooter() {
  // The rider is part of this machine, through paths that begin with "rider/", so the child object
  // has to carry that name. Arms and legs aren't listed: they keep the sitting pose given when the
  // model is built.
  static const ClipChannels ch = {
      {{"", P::PositionY}, 0.0f},           {{"", P::RotationX}, 0.0f},
      {{"", P::RotationY}, 0.0f},           {{"", P::RotationZ}, 0.0f},
      {{"rider/torso", P::RotationX}, 12.0f}, {{"rider/torso/head", P::RotationY}, 0.0f},
      {{"rider/torso/head", P::RotationX}, 0.0f}};
  // The torso rests at 12 degrees, and the start, jump and slide clips all bring it back to 12 for
  // the riding loop.
  auto c = std::make_shared<tw::AnimatorController>();
  // The ride moves the whole scooter up by 0.015 and back every 0.8 s; the rider goes along as a
  // child of it.
  c->addState("scooter_ride", ClipMaker(ch, "scooter_ride", 0.8f, true)
                                  .pose("", P::PositionY, {{0.0f, 0.0f}, {0.4f, 0.015f}, {0.8f, 0.0f}})
                                  .build());
  // Idling at the kerb watching the bus go, then a little rev and a wheelie to chase it.
  c->addState("scooter_idle_start_anim",
              ClipMaker(ch, "scooter_idle_start_anim", 4.0f, false)
                  .pose("rider/torso/head", P::RotationY, {{0.0f, 50.0f}, {3.0f, 50.0f}, {3.4f, 0.0f}})
                  .pose("rider/torso", P::RotationX, {{0.0f, 0.0f}, {3.3f, 0.0f}, {3.6f, 18.0f}, {4.0f, 12.0f}})
                  .pose("", P::RotationX, {{0.0f, 0.0f}, {3.5f, 0.0f}, {3.75f, -14.0f}, {4.0f, 0.0f}})
                  .pose("", P::PositionY, {{0.0f, 0.0f}, {0.1f, 0.01f}, {0.2f, 0.0f}, {0.3f, 0.01f}, {0.4f, 0.0f},
                                           {3.5f, 0.0f}, {3.75f, 0.08f}, {4.0f, 0.0f}})
                  .build());
  // For the left turn side is -1: bank +24, yaw -10 degrees, peaking at 0.14 s. The rider needs no
  // turn clip, being tilted with the scooter.
  for (auto [name, side] : {std::pair{"scooter_left_turn", -1.0f}, std::pair{"scooter_right_turn", 1.0f}})
    c->addState(name, ClipMaker(ch, name, 0.4f, false)
                          .pose("", P::RotationZ, {{0.0f, 0.0f}, {0.14f, -24.0f * side}, {0.4f, 0.0f}})
                          .pose("", P::RotationY, {{0.0f, 0.0f}, {0.14f, 10.0f * side}, {0.4f, 0.0f}})
                          .build());
  // The nose goes up to -20 degrees while the torso bends from 12 to 30, so the rider leans into
  // the climb; both are back at rest at kJ.
  c->addState("scooter_jump", ClipMaker(ch, "scooter_jump", kJ, false)
                                  .pose("", P::RotationX, {{0.0f, 0.0f}, {0.15f, -20.0f}, {0.4f, -4.0f}, {0.6f, 8.0f}, {kJ, 0.0f}})
                                  .pose("rider/torso", P::RotationX, {{0.0f, 12.0f}, {0.15f, 30.0f}, {0.6f, 20.0f}, {kJ, 12.0f}})
                                  .build());
  // Laid down on its side like a racer under the bar, rider tucked, and back up.
  c->addState("scooter_slide", ClipMaker(ch, "scooter_slide", kS, false)
                                   .pose("", P::RotationZ, {{0.0f, 0.0f}, {0.15f, 68.0f}, {0.78f, 68.0f}, {kS, 0.0f}})
                                   .pose("", P::PositionY, {{0.0f, 0.0f}, {0.15f, 0.12f}, {0.78f, 0.12f}, {kS, 0.0f}})
                                   .pose("rider/torso", P::RotationX, {{0.0f, 12.0f}, {0.15f, 45.0f}, {0.78f, 45.0f}, {kS, 12.0f}})
                                   .pose("rider/torso/head", P::RotationX, {{0.0f, 0.0f}, {0.15f, -30.0f}, {0.78f, -30.0f}, {kS, 0.0f}})
                                   .build());
  // The start clip counts as a one-shot as well: the wheelie ends level at 4 s, and riding follows
  // without a further call.
  returnToRide(*c, {"scooter_idle_start_anim", "scooter_left_turn", "scooter_right_turn", "scooter_jump", "scooter_slide"},
               "scooter_ride");
  // Two wheels on their own paths, four turns a second.
  c->addState("scooter_wheels", spin("scooter_wheels", {"front_wheel", "rear_wheel"}, P::RotationX, 0.25f), 1);
  return c;
}

// ---- aeroplane ---------------------------------------------------------------------------------

std::shared_ptr<tw::AnimatorController> buildAeroplane() {
  // Of the pilot, the left arm alone is animated, from a rest of -20 degrees. The other joints
  // keep what the model builder gave them.
  static const ClipChannels ch = {{{"", P::PositionY}, 0.0f},
                                  {{"", P::RotationX}, 0.0f},
                                  {{"", P::RotationY}, 0.0f},
                                  {{"", P::RotationZ}, 0.0f},
                                  {{"pilot/torso/arm_l", P::RotationZ}, -20.0f}};
  // The riding loop starts and ends at a roll of 2.5 degrees; the height bobs twice in that one 2
  // s sway.
  auto c = std::make_shared<tw::AnimatorController>();
  // Taxiing: the wings rock gently on the bumps.
  c->addState("aeroplane_ride", ClipMaker(ch, "aeroplane_ride", 2.0f, true)
                                    .pose("", P::RotationZ, {{0.0f, 2.5f}, {1.0f, -2.5f}, {2.0f, 2.5f}})
                                    .pose("", P::PositionY, {{0.0f, 0.0f}, {0.5f, 0.02f}, {1.0f, 0.0f}, {1.5f, 0.02f}, {2.0f, 0.0f}})
                                    .build());
  // The steepest bank of the upright turns: +38 degrees for left, where side is -1, and -38 for
  // right, with a yaw of 12 towards the turn.
  for (auto [name, side] : {std::pair{"aeroplane_left_turn", -1.0f}, std::pair{"aeroplane_right_turn", 1.0f}})
    c->addState(name, ClipMaker(ch, name, 0.45f, false)
                          .pose("", P::RotationZ, {{0.0f, 0.0f}, {0.15f, -38.0f * side}, {0.45f, 0.0f}})
                          .pose("", P::RotationY, {{0.0f, 0.0f}, {0.15f, 12.0f * side}, {0.45f, 0.0f}})
                          .build());
  // Lift-off: nose up, a wave from the pilot, level off and touch down.
  c->addState("aeroplane_jump", ClipMaker(ch, "aeroplane_jump", kJ, false)
                                    .pose("", P::RotationX, {{0.0f, 0.0f}, {0.18f, -20.0f}, {0.42f, -4.0f}, {0.62f, 6.0f}, {kJ, 0.0f}})
                                    .pose("pilot/torso/arm_l", P::RotationZ, {{0.0f, -20.0f}, {0.2f, -150.0f}, {0.5f, -150.0f}, {kJ, -20.0f}})
                                    .event(kJ, "onJumpAnimationEventEnd")
                                    .build());
  // Down on its belly, scraping along the road, then back onto its wheels.
  c->addState("aeroplane_slide", ClipMaker(ch, "aeroplane_slide", kS, false)
                                     .pose("", P::PositionY, {{0.0f, 0.0f}, {0.12f, -0.3f}, {0.8f, -0.3f}, {kS, 0.0f}})
                                     .pose("", P::RotationX, {{0.0f, 0.0f}, {0.12f, 4.0f}, {0.8f, 4.0f}, {kS, 0.0f}})
                                     .pose("", P::RotationZ, {{0.0f, 0.0f}, {0.3f, 3.0f}, {0.5f, -3.0f}, {0.7f, 3.0f}, {kS, 0.0f}})
                                     .event(kS, "onSlideAnimationEventEnd")
                                     .build());
  // The jump and slide clips each carry an event on their last instant, kJ and kS, the same moment
  // that the way back to riding begins. The events are named by string, so a renamed handler has
  // to be renamed in the clips too.
  returnToRide(*c, {"aeroplane_left_turn", "aeroplane_right_turn", "aeroplane_jump", "aeroplane_slide"}, "aeroplane_ride");
  // The propeller turns about z, the axis along the fuselage, where the wheels of the other
  // machines turn about x.
  c->addState("aeroplane_propeller", spin("aeroplane_propeller", {"propeller"}, P::RotationZ, 0.12f), 1);
  return c;
}

// ---- car ---------------------------------------------------------------------------------------

std::shared_ptr<tw::AnimatorController> buildCar() {
  // Body and wings have separate channel lists because they play on separate layers. A body clip
  // never names a wing, so the wings can open while the body goes through its own jump.
  static const ClipChannels body = {
      {{"", P::PositionY}, 0.0f}, {{"", P::RotationX}, 0.0f}, {{"body", P::PositionY}, 0.0f}, {{"body", P::ScaleY}, 1.0f}};
  // Folded in, the wings are slivers inside the doors.
  static const ClipChannels wings = {{{"body/wing_l", P::ScaleX}, 0.05f}, {{"body/wing_r", P::ScaleX}, 0.05f}};
  // Three layers: the body on 0, the wings on 1 and the axles on 2.
  auto c = std::make_shared<tw::AnimatorController>();
  // The bounce is on "body" and not on the car itself, so the shell moves on its springs while the
  // axles stay at their height.
  c->addState("car_ride", ClipMaker(body, "car_ride", 0.5f, true)
                              .pose("body", P::PositionY, {{0.0f, 0.0f}, {0.25f, 0.015f}, {0.5f, 0.0f}})
                              .build());
  // Squat, spring up nose first, land on the springs.
  c->addState("car_jump", ClipMaker(body, "car_jump", kJ, false)
                              .pose("body", P::ScaleY, {{0.0f, 1.0f}, {0.06f, 0.82f}, {0.18f, 1.08f}, {0.6f, 1.0f}, {0.64f, 0.88f}, {kJ, 1.0f}})
                              .pose("", P::RotationX, {{0.0f, 0.0f}, {0.18f, -12.0f}, {0.45f, 0.0f}, {0.6f, 5.0f}, {kJ, 0.0f}})
                              .build());
  // The body drops onto its axles and flattens to pass under.
  c->addState("car_slide", ClipMaker(body, "car_slide", kS, false)
                               .pose("body", P::PositionY, {{0.0f, 0.0f}, {0.12f, -0.22f}, {0.8f, -0.22f}, {kS, 0.0f}})
                               .pose("body", P::ScaleY, {{0.0f, 1.0f}, {0.12f, 0.6f}, {0.8f, 0.6f}, {kS, 1.0f}})
                               .build());
  // In the slide the scale and the drop work together: a point 1.0 above the body's origin comes
  // down to 1.0 * 0.6 - 0.22 = 0.38. Whatever hangs below "body", the driver and the wings
  // included, is flattened with it.
  returnToRide(*c, {"car_jump", "car_slide"}, "car_ride");
  // No pose is called, so the clip is made of nothing but the rest values in the wings list, a
  // width of 0.05. It gives layer 1 a looping state to rest in.
  c->addState("wings_folded", ClipMaker(wings, "wings_folded", 0.1f, true).build(), 1);
  // Nothing here ties this state to car_jump; whoever starts the jump has to start both. They
  // share the length kJ, so the wings are out by 0.14 s, stay out until 0.55 s and are folded
  // again when the jump ends.
  c->addState("wing_in_out", ClipMaker(wings, "wing_in_out", kJ, false)
                                 .pose("body/wing_l", P::ScaleX, {{0.0f, 0.05f}, {0.14f, 1.0f}, {0.55f, 1.0f}, {kJ, 0.05f}})
                                 .pose("body/wing_r", P::ScaleX, {{0.0f, 0.05f}, {0.14f, 1.0f}, {0.55f, 1.0f}, {kJ, 0.05f}})
                                 .build(),
              1);
  // The layer has to be passed here. With the default of 0 the transition would go to the body's
  // layer, where neither of these states was added.
  returnToRide(*c, {"wing_in_out"}, "wings_folded", 1);
  // Each axle is one object that carries a left and a right wheel, so two tracks turn all four.
  c->addState("car_wheels", spin("car_wheels", {"axle_front", "axle_rear"}, P::RotationX, 0.22f), 2);
  return c;
}

}  // namespace

// The returned pointer is shared by each animator that asks for it, so a change made to the
// controller through one of them shows on them all.
std::shared_ptr<tw::AnimatorController> oneWheelBoardAnimatorController() {
  // A local static is set up once, on the first call, even if several threads arrive together, and
  // its own reference keeps the controller alive until the program ends.
  static const auto c = buildOneWheelBoard();
  return c;
}
// A machine apart from the board's: nothing in it follows the board's states, so a jump has to be
// started on both.
std::shared_ptr<tw::AnimatorController> oneWheelRiderAnimatorController() {
  static const auto c = buildOneWheelRider();
  return c;
}
// Covers scooter and rider at once, so one animator on the scooter object is enough.
std::shared_ptr<tw::AnimatorController> scooterAnimatorController() {
  static const auto c = buildScooter();
  return c;
}
// For the deck and its wheels; the skater is animated by the next function's machine.
std::shared_ptr<tw::AnimatorController> skateboardBoardAnimatorController() {
  static const auto c = buildSkateboardBoard();
  return c;
}
// Its paths begin at the child, so it goes on the rider object and not on the board.
std::shared_ptr<tw::AnimatorController> skateboardRiderAnimatorController() {
  static const auto c = buildSkateboardRider();
  return c;
}
// Goes on the object that holds both "propeller" and "pilot" as direct children.
std::shared_ptr<tw::AnimatorController> aeroplaneAnimatorController() {
  static const auto c = buildAeroplane();
  return c;
}
// Needs "body" with its two wings, and both axles, below the animator's object.
std::shared_ptr<tw::AnimatorController> carAnimatorController() {
  static const auto c = buildCar();
  return c;
}

}  // namespace tarnwick
