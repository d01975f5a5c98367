/*
 * Builds a character in code: a blocky child from coloured boxes, its capsule and motion tuning,
 * and the effects, props and sounds of the shared motion. buildChildBody hangs meshes on named
 * pivots through modelPart, while setUpCharacterRoot and addCharacterEffectsAndSounds fill in a
 * CharacterBasicController with values and with components and objects that live under the root.
 * Opaque body parts share one material and take their colours from their vertices; the glowing
 * stars and magnet get their own. The bursts, stars, magnet and hammer are left inactive, whereas
 * the boost trail stays active but is not playing.
 */
#include "src/scenes/CharacterKit.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "src/game/GameLayers.h"
#include "src/player/CharacterBasicController.h"
#include "src/scenes/EffectAutoHide.h"
#include "src/scenes/RunnerAnimator.h"
#include "src/scenes/RunnerTemplate.h"

namespace tarnwick {

namespace {

using glm::vec3;
using glm::vec4;

// These colours go into the mesh vertices, which is what lets skin, hair and cloth sit in one mesh
// under one material.
const vec4 kSkin{0.98f, 0.78f, 0.62f, 1.0f};
const vec4 kHair{0.30f, 0.18f, 0.10f, 1.0f};
const vec4 kShoe{0.95f, 0.95f, 0.95f, 1.0f};
const vec4 kSole{0.25f, 0.25f, 0.28f, 1.0f};
const vec4 kBackpack{0.18f, 0.62f, 0.45f, 1.0f};
const vec4 kEye{0.12f, 0.12f, 0.16f, 1.0f};

}  // namespace

// Made on the first call and then handed out again, so a change to it shows on each part that uses
// it. A part that has to change its look alone needs its own material.
std::shared_ptr<tw::Material> plainMaterial() {
  static const auto m = std::make_shared<tw::Material>();
  return m;
}

// The mesh is built in coordinates relative to pivot, so rotating the part turns it about that
// point.
tw::GameObject* modelPart(const char* name, tw::Transform* parent, const vec3& pivot, const tw::MeshBuilder& mb,
                          std::shared_ptr<tw::Material> material) {
  tw::GameObject* o = tw::GameObject::create(name, parent);
  o->transform().setLocalPosition(pivot);
  o->addComponent<tw::MeshRenderer>(mb.build(), std::move(material));
  return o;
}

tw::GameObject* modelPart(const char* name, tw::Transform* parent, const vec3& pivot, const tw::MeshBuilder& mb) {
  return modelPart(name, parent, pivot, mb, plainMaterial());
}

// Limbs hang from their pivots (shoulder, hip), so a rotation about x swings them.
void buildChildBody(tw::GameObject& model, const ChildLook& look) {
  tw::Transform* root = &model.transform();

  // The torso box spans y -0.01 to 0.55 above its pivot at 0.82. Its front face is at z 0.15 and
  // the stripe reaches 0.157, so the stripe stands just proud of the shirt and does not flicker
  // against it.
  tw::MeshBuilder torso;
  torso.addRoundedBox({0, 0.27f, 0}, {0.50f, 0.56f, 0.30f}, 0.06f, look.shirt)
      .addBox({0, 0.30f, 0.152f}, {0.50f, 0.08f, 0.01f}, look.stripe);
  // The pack starts at z -0.155, right behind the shirt's back at -0.15, and would cover a stripe
  // there. The stripe is therefore put on the pack, and on the shirt's back when there is no pack.
  if (look.backpack)
    torso.addRoundedBox({0, 0.30f, -0.24f}, {0.40f, 0.44f, 0.17f}, 0.05f, kBackpack)
        .addBox({0, 0.42f, -0.33f}, {0.26f, 0.10f, 0.02f}, look.stripe);
  else
    torso.addBox({0, 0.30f, -0.152f}, {0.50f, 0.08f, 0.01f}, look.stripe);
  tw::GameObject* t = modelPart("torso", root, {0, 0.82f, 0}, torso);

  tw::MeshBuilder head;
  head.addRoundedBox({0, 0.18f, 0}, {0.38f, 0.36f, 0.36f}, 0.1f, kSkin)
      .addBox({-0.08f, 0.2f, 0.181f}, {0.05f, 0.07f, 0.01f}, kEye)
      .addBox({0.08f, 0.2f, 0.181f}, {0.05f, 0.07f, 0.01f}, kEye)
      .addBox({0, 0.1f, 0.181f}, {0.10f, 0.02f, 0.01f}, vec4(0.8f, 0.35f, 0.3f, 1.0f));
  // The shell covers y 0.22 to 0.44, and its stripe is centred at 0.445 so that it shows on top.
  // Hair is added below the shell at the back instead of over the crown.
  if (look.helmet) {
    // A round shell over the crown with a white stripe front to back: reads from behind.
    head.addRoundedBox({0, 0.33f, -0.02f}, {0.46f, 0.22f, 0.46f}, 0.1f, look.helmetColour)
        .addBox({0, 0.445f, -0.02f}, {0.08f, 0.02f, 0.44f}, vec4(0.97f, 0.97f, 0.97f, 1.0f))
        .addBox({0, 0.24f, 0.235f}, {0.40f, 0.04f, 0.04f}, look.helmetColour)
        .addBox({0, 0.2f, -0.22f}, {0.36f, 0.18f, 0.04f}, kHair);
  } else {
    head.addRoundedBox({0, 0.34f, -0.02f}, {0.41f, 0.12f, 0.40f}, 0.05f, kHair)
        .addBox({0, 0.25f, -0.19f}, {0.40f, 0.22f, 0.04f}, kHair);
  }
  // Head and arms are children of the torso and lean with it; the legs hang from the model itself
  // and stay put when the torso turns.
  modelPart("head", &t->transform(), {0, 0.56f, 0}, head);

  for (int side : {-1, 1}) {
    tw::MeshBuilder arm;
    arm.addRoundedBox({0, -0.12f, 0}, {0.15f, 0.26f, 0.15f}, 0.04f, look.shirt)
        .addRoundedBox({0, -0.34f, 0}, {0.12f, 0.22f, 0.12f}, 0.04f, kSkin);
    // At 0.33 out, the inner side of a 0.15 wide sleeve is at 0.255, just clear of the torso's
    // side at 0.25, so a swinging arm does not cut into the shirt.
    modelPart(side < 0 ? "arm_l" : "arm_r", &t->transform(), {0.33f * static_cast<float>(side), 0.5f, 0}, arm);

    tw::MeshBuilder leg;
    leg.addRoundedBox({0, -0.36f, 0}, {0.19f, 0.72f, 0.2f}, 0.05f, look.trousers)
        .addRoundedBox({0, -0.77f, 0.05f}, {0.21f, 0.1f, 0.32f}, 0.04f, kShoe)
        .addBox({0, -0.815f, 0.05f}, {0.22f, 0.03f, 0.33f}, kSole);
    // The hip is at 0.84 and the sole's underside 0.83 below it, so the shoes rest 0.01 above the
    // model's origin. Changing the leg's length means moving this pivot too.
    modelPart(side < 0 ? "leg_l" : "leg_r", root, {0.12f * static_cast<float>(side), 0.84f, 0}, leg);
  }
}

tw::ParticleSystem& addParticles(tw::GameObject& o, const tw::ParticleSettings& s) {
  auto& ps = o.addComponent<tw::ParticleSystem>();
  ps.settings = s;
  return ps;
}

tw::CharacterController& setUpCharacterRoot(tw::GameObject& root, const RunnerTuning& tuning,
                                            CharacterBasicController& controller) {
  root.setTag("character");
  root.setLayer(kLayerCharacter);
  auto& cc = root.addComponent<tw::CharacterController>();
  cc.height = tuning.capsuleHeight;
  cc.radius = tuning.capsuleRadius;
  // Raised by half the height, so the capsule's bottom lies at the root's origin, level with the
  // child's feet.
  cc.center = vec3(0.0f, tuning.capsuleHeight * 0.5f, 0.0f);
  cc.stepOffset = 0.3f;
  cc.slopeLimit = 45.0f;

  controller.mCharacterController = &cc;
  controller.linearVelocity = tuning.linearVelocity;
  controller.acceleration = tuning.acceleration;
  controller.horizontalSwipeVelocity = tuning.horizontalSwipeVelocity;
  // The game scene draws its lanes from the same constant, which keeps one swipe equal to one
  // lane.
  controller.shiftPositioXOnEachSwipe = kLaneWidth;
  controller.shiftPositioYOnEachSwipe = tuning.shiftPositioYOnEachSwipe;
  controller.freeFallGravity = vec3(0.0f, -9.0f, 0.0f);
  // Up fast, a moment of hang time, down a little quicker: about 0.7 s in all.
  controller.yMotionCurveJump = tw::AnimationCurve({{0.0f, 0.0f, 0.0f, 4.5f},
                                                    {0.32f, 1.0f, 0.0f, 0.0f},
                                                    {kRunnerJumpClipLength, 0.0f, -3.8f, 0.0f}});
  controller.hammerPowerDestroyEffect = kHammerSmashTemplate;
  return cc;
}

void addCharacterEffectsAndSounds(tw::GameObject& root, CharacterBasicController& controller) {
  controller.candyCollectEffect =
      buildBurst("candy_collect", root.transform(), {0, 1.0f, 0.2f}, 10, vec4(1.0f, 0.85f, 0.3f, 1.0f), 0.12f);
  controller.consecutiveCollectEffect =
      buildBurst("candy_streak", root.transform(), {0, 1.0f, 0.0f}, 40, vec4(1.0f, 0.45f, 0.85f, 1.0f), 0.2f);
  // The crash: a hot flash of large sparks bursting out around him. Centred at his back, not at
  // the obstacle, so neither he nor the obstacle hides it from the camera behind him.
  tw::GameObject* crash =
      buildBurst("crash_burst", root.transform(), {0, 1.1f, -0.15f}, 90, vec4(1.0f, 0.62f, 0.2f, 1.0f), 0.55f);
  // Replaces some of buildBurst's defaults for a bigger, longer flash. This can be done afterwards
  // because the burst is still inactive and has its start on awake turned off.
  if (auto* ps = crash->getComponent<tw::ParticleSystem>()) {
    ps->settings.speedMin = 3.5f;
    ps->settings.speedMax = 8.0f;
    ps->settings.lifetimeMin = 0.45f;
    ps->settings.lifetimeMax = 0.8f;
    ps->settings.drag = 2.5f;
    // Has to stay at or above the 90 sparks that the burst emits at once.
    ps->settings.maxParticles = 100;
  }
  controller.crashEffect = crash;
  controller.boostTrail = &buildBoostTrail(root.transform());

  tw::GameObject* sounds = tw::GameObject::create("sounds", &root.transform());
  using tw::synth::Sound;
  // Both entries play the same clip and differ in pitch alone, 1.0 and 1.12, which gives two
  // variants of the jump sound from one recipe.
  controller.jumpAudioSource = {addSound(*sounds, Sound::JumpWhoosh, 0.8f), addSound(*sounds, Sound::JumpWhoosh, 0.8f, 1.12f)};
  controller.slideAudioSource = {addSound(*sounds, Sound::SlideSwish, 0.8f), addSound(*sounds, Sound::SlideSwish, 0.8f, 0.9f)};
  controller.leftTurnAudioSource = {addSound(*sounds, Sound::LaneSwooshLeft, 0.6f)};
  controller.rightTurnAudioSource = {addSound(*sounds, Sound::LaneSwooshRight, 0.6f)};
  controller.hitObstracleAudioSource = {addSound(*sounds, Sound::CrashHit), addSound(*sounds, Sound::CrashHit, 1.0f, 0.9f)};
  controller.charcaterHitFromSideAudio = addSound(*sounds, Sound::SoftThud);
  controller.powerCollectAudioSource = addSound(*sounds, Sound::PowerUpJingle, 0.8f);
  // The crash clip again, pitched up to 1.3 so that a smashed obstacle sounds lighter than a real
  // crash.
  controller.hammerPowerObstracleDestroy = addSound(*sounds, Sound::CrashHit, 0.9f, 1.3f);
}

tw::GameObject* buildHitStars(tw::Transform& head) {
  tw::GameObject* stars = tw::GameObject::create("hit_stars", &head);
  stars->transform().setLocalPosition({0, 0.5f, 0});
  tw::MeshBuilder mb;
  // Three stars 120 degrees apart on a circle of radius 0.3; the second, for example, lands at x
  // -0.15, z 0.26. Each is a pair of five-sided cones, the lower one turned half a turn about x to
  // point down.
  for (int i = 0; i < 3; ++i) {
    const float a = glm::radians(120.0f * static_cast<float>(i));
    const vec3 c(std::cos(a) * 0.3f, 0.0f, std::sin(a) * 0.3f);
    mb.addCone(c + vec3(0, 0.04f, 0), 0.08f, 0.08f, vec4(1.0f, 0.9f, 0.2f, 1.0f), 5);
    mb.addCone(c - vec3(0, 0.04f, 0), 0.08f, 0.08f, vec4(1.0f, 0.9f, 0.2f, 1.0f), 5,
               glm::angleAxis(glm::radians(180.0f), vec3(1, 0, 0)));
  }
  // A material of its own, because setting the emission on the shared plain one would make the
  // whole body glow.
  auto mat = std::make_shared<tw::Material>();
  mat->emission = vec3(0.9f, 0.8f, 0.2f);
  stars->addComponent<tw::MeshRenderer>(mb.build(), mat);
  // Spun by a looping clip of its own.
  auto spin = std::make_shared<tw::AnimationClip>("spin", 0.8f, true);
  // One full turn in 0.8 s at constant speed. 360 degrees is the same pose as 0, so the loop has
  // no visible jump.
  spin->addTrack("", tw::TrackProperty::RotationY, tw::AnimationCurve::linear(0.0f, 0.0f, 0.8f, 360.0f));
  auto controller = std::make_shared<tw::AnimatorController>();
  controller->addState("spin", spin);
  stars->addComponent<tw::Animator>(controller);
  stars->setActive(false);
  return stars;
}

// Emits count particles at time 0 and none after that. They live 0.25 to 0.45 s by default, so
// EffectAutoHide switches the object off about 0.45 s after it was switched on, and switching it
// on again replays the burst.
tw::GameObject* buildBurst(const char* name, tw::Transform& parent, const vec3& at, int count, const vec4& colour,
                           float size) {
  tw::GameObject* o = tw::GameObject::create(name, &parent);
  o->transform().setLocalPosition(at);
  tw::ParticleSettings s;
  // EffectAutoHide starts the particles in its onEnable, so they need no start of their own.
  s.playOnAwake = false;
  s.looping = false;
  s.duration = 0.1f;
  s.rateOverTime = 0.0f;
  s.bursts.push_back({0.0f, count});
  s.lifetimeMin = 0.25f;
  s.lifetimeMax = 0.45f;
  s.speedMin = 1.5f;
  s.speedMax = 3.5f;
  s.sizeStart = size;
  s.sizeEnd = 0.0f;
  s.colorStart = colour;
  // The same colour at zero alpha, so sparks fade out without shifting in hue.
  s.colorEnd = vec4(vec3(colour), 0.0f);
  s.shape = tw::EmitShape::Sphere;
  s.radius = 0.2f;
  s.additive = true;
  // The particles move along with the character; in world space he would run out of his own burst
  // at once.
  s.worldSpace = false;
  addParticles(*o, s);
  o->addComponent<EffectAutoHide>();
  o->setActive(false);
  return o;
}

tw::ParticleSystem& buildBoostTrail(tw::Transform& parent) {
  // Left in the world as the child speeds on, the particles draw streaks behind and beside him;
  // additive, so they glow against the road.
  tw::GameObject* o = tw::GameObject::create("boost_trail", &parent);
  o->transform().setLocalPosition({0.0f, 0.9f, -0.2f});
  o->transform().setLocalEulerAngles({0.0f, 180.0f, 0.0f});  // the cone points backwards
  tw::ParticleSettings s;
  s.playOnAwake = false;
  s.looping = true;
  s.duration = 1.0f;
  s.rateOverTime = 120.0f;
  s.lifetimeMin = 0.25f;
  s.lifetimeMax = 0.4f;
  s.speedMin = 2.0f;
  s.speedMax = 4.0f;
  s.sizeStart = 0.3f;
  s.sizeEnd = 0.03f;
  s.colorStart = vec4(0.45f, 0.9f, 1.0f, 0.95f);
  s.colorEnd = vec4(0.3f, 0.5f, 1.0f, 0.0f);
  s.shape = tw::EmitShape::Box;
  s.boxExtents = vec3(0.55f, 0.7f, 0.1f);
  s.additive = true;
  s.worldSpace = true;
  // At 120 particles a second living at most 0.4 s, about 48 are alive at a time, so the cap
  // leaves room to spare.
  s.maxParticles = 100;
  return addParticles(*o, s);
}

tw::GameObject* buildMagnet(tw::Transform& parent, const vec3& at) {
  tw::GameObject* o = tw::GameObject::create("magnet", &parent);
  o->transform().setLocalPosition(at);
  const vec4 red(0.9f, 0.12f, 0.12f, 1.0f), steel(0.85f, 0.87f, 0.9f, 1.0f);
  // A U that opens upwards: a crossbar at the origin, two arms ending at y 0.35 and steel tips
  // from there to 0.45.
  tw::MeshBuilder mb;
  mb.addBox({0, 0.0f, 0}, {0.5f, 0.14f, 0.14f}, red)
      .addBox({-0.18f, 0.2f, 0}, {0.14f, 0.3f, 0.14f}, red)
      .addBox({0.18f, 0.2f, 0}, {0.14f, 0.3f, 0.14f}, red)
      .addBox({-0.18f, 0.4f, 0}, {0.14f, 0.1f, 0.14f}, steel)
      .addBox({0.18f, 0.4f, 0}, {0.14f, 0.1f, 0.14f}, steel);
  auto mat = std::make_shared<tw::Material>();
  mat->emission = vec3(0.4f, 0.05f, 0.05f);
  o->addComponent<tw::MeshRenderer>(mb.build(), mat);
  o->setActive(false);
  return o;
}

tw::GameObject* buildHammer(tw::Transform& hand) {
  tw::GameObject* o = tw::GameObject::create("hammer", &hand);
  o->transform().setLocalPosition({0.0f, -0.42f, 0.05f});
  // The mallet is modelled upright along y; the quarter turn about x lays it along z, pointing
  // forward from a hanging arm.
  o->transform().setLocalEulerAngles({90.0f, 0, 0});
  const vec4 wood(0.62f, 0.42f, 0.22f, 1.0f), head(0.55f, 0.55f, 0.6f, 1.0f);
  tw::MeshBuilder mb;
  mb.addCylinder({0, 0.35f, 0}, 0.04f, 0.7f, wood, 8).addRoundedBox({0, 0.75f, 0}, {0.42f, 0.24f, 0.24f}, 0.04f, head);
  o->addComponent<tw::MeshRenderer>(mb.build(), plainMaterial());
  o->setActive(false);
  return o;
}

// Volume and pitch are set on the source and not on the clip, so several sources can play one
// sound differently. The returned source belongs to host, and the caller must not delete it.
tw::AudioSource* addSound(tw::GameObject& host, tw::synth::Sound s, float volume, float pitch) {
  auto& src = host.addComponent<tw::AudioSource>();
  src.clip = tw::synth::shared(s);
  src.volume = volume;
  src.pitch = pitch;
  return &src;
}

}  // namespace tarnwick
