#include "src/scenes/RunnerTemplate.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundRecipes.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "src/game/GameLayers.h"
#include "src/player/CharacterAnimationEventListner.h"
#include "src/player/CharacterMovement.h"
#include "src/player/GravityController.h"
#include "src/scenes/EffectAutoHide.h"
#include "src/scenes/RunnerAnimator.h"

namespace tarnwick {

namespace {

using glm::vec3;
using glm::vec4;

const vec4 kSkin{0.98f, 0.78f, 0.62f, 1.0f};
const vec4 kHair{0.30f, 0.18f, 0.10f, 1.0f};
const vec4 kShirt{0.95f, 0.35f, 0.25f, 1.0f};
const vec4 kShirtStripe{1.0f, 0.92f, 0.35f, 1.0f};
const vec4 kTrousers{0.20f, 0.32f, 0.62f, 1.0f};
const vec4 kShoe{0.95f, 0.95f, 0.95f, 1.0f};
const vec4 kSole{0.25f, 0.25f, 0.28f, 1.0f};
const vec4 kBackpack{0.18f, 0.62f, 0.45f, 1.0f};
const vec4 kEye{0.12f, 0.12f, 0.16f, 1.0f};

std::shared_ptr<tw::Material> sharedMaterial() {
  static const auto m = std::make_shared<tw::Material>();
  return m;
}

tw::GameObject* part(const char* name, tw::Transform* parent, const vec3& pivot, const tw::MeshBuilder& mesh) {
  tw::GameObject* o = tw::GameObject::create(name, parent);
  o->transform().setLocalPosition(pivot);
  o->addComponent<tw::MeshRenderer>(mesh.build(), sharedMaterial());
  return o;
}

// Limbs hang from their pivots (shoulder, hip), so a rotation about x swings them.
void buildBody(tw::GameObject& model) {
  tw::Transform* root = &model.transform();

  tw::MeshBuilder torso;
  torso.addRoundedBox({0, 0.27f, 0}, {0.50f, 0.56f, 0.30f}, 0.06f, kShirt)
      .addBox({0, 0.30f, 0.152f}, {0.50f, 0.08f, 0.01f}, kShirtStripe)
      .addRoundedBox({0, 0.30f, -0.24f}, {0.40f, 0.44f, 0.17f}, 0.05f, kBackpack)
      .addBox({0, 0.42f, -0.33f}, {0.26f, 0.10f, 0.02f}, kShirtStripe);
  tw::GameObject* t = part("torso", root, {0, 0.82f, 0}, torso);

  tw::MeshBuilder head;
  head.addRoundedBox({0, 0.18f, 0}, {0.38f, 0.36f, 0.36f}, 0.1f, kSkin)
      .addRoundedBox({0, 0.34f, -0.02f}, {0.41f, 0.12f, 0.40f}, 0.05f, kHair)
      .addBox({0, 0.25f, -0.19f}, {0.40f, 0.22f, 0.04f}, kHair)
      .addBox({-0.08f, 0.2f, 0.181f}, {0.05f, 0.07f, 0.01f}, kEye)
      .addBox({0.08f, 0.2f, 0.181f}, {0.05f, 0.07f, 0.01f}, kEye)
      .addBox({0, 0.1f, 0.181f}, {0.10f, 0.02f, 0.01f}, vec4(0.8f, 0.35f, 0.3f, 1.0f));
  part("head", &t->transform(), {0, 0.56f, 0}, head);

  for (int side : {-1, 1}) {
    tw::MeshBuilder arm;
    arm.addRoundedBox({0, -0.12f, 0}, {0.15f, 0.26f, 0.15f}, 0.04f, kShirt)
        .addRoundedBox({0, -0.34f, 0}, {0.12f, 0.22f, 0.12f}, 0.04f, kSkin);
    part(side < 0 ? "arm_l" : "arm_r", &t->transform(), {0.33f * static_cast<float>(side), 0.5f, 0}, arm);

    tw::MeshBuilder leg;
    leg.addRoundedBox({0, -0.36f, 0}, {0.19f, 0.72f, 0.2f}, 0.05f, kTrousers)
        .addRoundedBox({0, -0.77f, 0.05f}, {0.21f, 0.1f, 0.32f}, 0.04f, kShoe)
        .addBox({0, -0.815f, 0.05f}, {0.22f, 0.03f, 0.33f}, kSole);
    part(side < 0 ? "leg_l" : "leg_r", root, {0.12f * static_cast<float>(side), 0.84f, 0}, leg);
  }
}

tw::ParticleSystem& particles(tw::GameObject& o, const tw::ParticleSettings& s) {
  auto& ps = o.addComponent<tw::ParticleSystem>();
  ps.settings = s;
  return ps;
}

// Yellow stars circling over the head after a side bump.
void buildStars(CharacterMovement& runner, tw::Transform& head) {
  tw::GameObject* stars = tw::GameObject::create("hit_stars", &head);
  stars->transform().setLocalPosition({0, 0.5f, 0});
  tw::MeshBuilder mb;
  for (int i = 0; i < 3; ++i) {
    const float a = glm::radians(120.0f * static_cast<float>(i));
    const vec3 c(std::cos(a) * 0.3f, 0.0f, std::sin(a) * 0.3f);
    mb.addCone(c + vec3(0, 0.04f, 0), 0.08f, 0.08f, vec4(1.0f, 0.9f, 0.2f, 1.0f), 5);
    mb.addCone(c - vec3(0, 0.04f, 0), 0.08f, 0.08f, vec4(1.0f, 0.9f, 0.2f, 1.0f), 5,
               glm::angleAxis(glm::radians(180.0f), vec3(1, 0, 0)));
  }
  auto mat = std::make_shared<tw::Material>();
  mat->emission = vec3(0.9f, 0.8f, 0.2f);
  stars->addComponent<tw::MeshRenderer>(mb.build(), mat);
  // Spun by a looping clip of its own.
  auto spin = std::make_shared<tw::AnimationClip>("spin", 0.8f, true);
  spin->addTrack("", tw::TrackProperty::RotationY, tw::AnimationCurve::linear(0.0f, 0.0f, 0.8f, 360.0f));
  auto controller = std::make_shared<tw::AnimatorController>();
  controller->addState("spin", spin);
  stars->addComponent<tw::Animator>(controller);
  stars->setActive(false);
  runner.characterHitStarHead = stars;
}

// White streaks rushing past while airborne.
void buildWindLines(CharacterMovement& runner, tw::Transform& root) {
  tw::GameObject* wind = tw::GameObject::create("wind_lines", &root);
  tw::MeshBuilder mb;
  const vec4 white(1.0f, 1.0f, 1.0f, 0.55f);
  for (vec3 p : {vec3(-0.45f, 1.3f, -0.3f), vec3(0.5f, 1.0f, -0.5f), vec3(-0.55f, 0.6f, -0.6f), vec3(0.4f, 1.6f, -0.2f)})
    mb.addBox(p, {0.025f, 0.025f, 0.9f}, white);
  auto mat = std::make_shared<tw::Material>();
  mat->unlit = true;
  mat->transparent = true;
  wind->addComponent<tw::MeshRenderer>(mb.build(), mat);
  tw::ParticleSettings s;
  s.rateOverTime = 30.0f;
  s.lifetimeMin = 0.15f;
  s.lifetimeMax = 0.3f;
  s.speedMin = 6.0f;
  s.speedMax = 9.0f;
  s.sizeStart = 0.05f;
  s.sizeEnd = 0.02f;
  s.colorStart = vec4(1, 1, 1, 0.7f);
  s.coneAngle = 8.0f;
  s.radius = 0.6f;
  s.worldSpace = false;
  tw::GameObject* streaks = tw::GameObject::create("streaks", &wind->transform());
  streaks->transform().setLocalPosition({0, 1.0f, 0.4f});
  streaks->transform().setLocalEulerAngles({0, 180.0f, 0});
  particles(*streaks, s);
  wind->setActive(false);
  runner.windLineJumpEffect = wind;
}

void buildSlideDust(CharacterMovement& runner, tw::Transform& root) {
  tw::GameObject* dust = tw::GameObject::create("slide_dust", &root);
  dust->transform().setLocalPosition({0, 0.05f, 0.3f});
  dust->transform().setLocalEulerAngles({-20.0f, 180.0f, 0});
  tw::ParticleSettings s;
  s.playOnAwake = false;
  s.rateOverTime = 45.0f;
  s.lifetimeMin = 0.35f;
  s.lifetimeMax = 0.6f;
  s.speedMin = 1.0f;
  s.speedMax = 2.5f;
  s.sizeStart = 0.2f;
  s.sizeEnd = 0.55f;
  s.colorStart = vec4(0.78f, 0.70f, 0.58f, 0.8f);
  s.colorEnd = vec4(0.78f, 0.72f, 0.62f, 0.0f);
  s.gravity = vec3(0, 0.6f, 0);
  s.drag = 1.5f;
  s.coneAngle = 35.0f;
  s.radius = 0.25f;
  runner.mSlideEffectParticleSystem = &particles(*dust, s);
  dust->addComponent<EffectAutoHide>().waitForStop = true;
  dust->setActive(false);
}

// A burst that plays when switched on and switches itself off when done.
tw::GameObject* burst(const char* name, tw::Transform& parent, const vec3& at, int count, const vec4& colour, float size) {
  tw::GameObject* o = tw::GameObject::create(name, &parent);
  o->transform().setLocalPosition(at);
  tw::ParticleSettings s;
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
  s.colorEnd = vec4(glm::vec3(colour), 0.0f);
  s.shape = tw::EmitShape::Sphere;
  s.radius = 0.2f;
  s.additive = true;
  s.worldSpace = false;
  particles(*o, s);
  o->addComponent<EffectAutoHide>();
  o->setActive(false);
  return o;
}

// A red horseshoe magnet held over the head.
tw::GameObject* buildMagnet(tw::Transform& parent) {
  tw::GameObject* o = tw::GameObject::create("magnet", &parent);
  o->transform().setLocalPosition({0.0f, 0.95f, 0.0f});
  const vec4 red(0.9f, 0.12f, 0.12f, 1.0f), steel(0.85f, 0.87f, 0.9f, 1.0f);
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

// A big wooden mallet in the right hand.
tw::GameObject* buildHammer(tw::Transform& hand) {
  tw::GameObject* o = tw::GameObject::create("hammer", &hand);
  o->transform().setLocalPosition({0.0f, -0.42f, 0.05f});
  o->transform().setLocalEulerAngles({90.0f, 0, 0});
  const vec4 wood(0.62f, 0.42f, 0.22f, 1.0f), head(0.55f, 0.55f, 0.6f, 1.0f);
  tw::MeshBuilder mb;
  mb.addCylinder({0, 0.35f, 0}, 0.04f, 0.7f, wood, 8)
      .addRoundedBox({0, 0.75f, 0}, {0.42f, 0.24f, 0.24f}, 0.04f, head);
  o->addComponent<tw::MeshRenderer>(mb.build(), std::make_shared<tw::Material>());
  o->setActive(false);
  return o;
}

tw::AudioSource* sound(tw::GameObject& host, tw::synth::Sound s, float volume = 1.0f, float pitch = 1.0f) {
  auto& src = host.addComponent<tw::AudioSource>();
  src.clip = tw::synth::shared(s);
  src.volume = volume;
  src.pitch = pitch;
  return &src;
}

}  // namespace

void buildRunner(tw::GameObject& root, const RunnerTuning& tuning, CharacterMovement& runner) {
  root.setTag("character");
  root.setLayer(kLayerCharacter);

  auto& cc = root.addComponent<tw::CharacterController>();
  cc.height = tuning.capsuleHeight;
  cc.radius = tuning.capsuleRadius;
  cc.center = vec3(0.0f, tuning.capsuleHeight * 0.5f, 0.0f);
  cc.stepOffset = 0.3f;
  cc.slopeLimit = 45.0f;

  // The model first: vehicles pitch the first child along the road, and the runner keeps the
  // same layout.
  tw::GameObject* model = tw::GameObject::create("model", &root.transform());
  buildBody(*model);
  auto& animator = model->addComponent<tw::Animator>(runnerAnimatorController());
  model->addComponent<CharacterAnimationEventListner>();
  CharacterAnimationEventListner::registerClipEvents();

  root.addComponent<GravityController>();
  root.addComponent<tw::BlobShadow>().radius = 0.45f;

  runner.mCharacterController = &cc;
  runner.mCharacterAnimator = &animator;
  runner.linearVelocity = tuning.linearVelocity;
  runner.acceleration = tuning.acceleration;
  runner.horizontalSwipeVelocity = tuning.horizontalSwipeVelocity;
  runner.shiftPositioXOnEachSwipe = kLaneWidth;
  runner.shiftPositioYOnEachSwipe = tuning.shiftPositioYOnEachSwipe;
  runner.freeFallGravity = vec3(0.0f, -9.0f, 0.0f);
  // Up fast, a moment of hang time, down a little quicker: about 0.7 s in all.
  runner.yMotionCurveJump = tw::AnimationCurve({{0.0f, 0.0f, 0.0f, 4.5f},
                                                {0.32f, 1.0f, 0.0f, 0.0f},
                                                {kRunnerJumpClipLength, 0.0f, -3.8f, 0.0f}});
  runner.hammerPowerDestroyEffect = kHammerSmashTemplate;

  tw::Transform& torso = *model->transform().find("torso");
  buildStars(runner, *torso.find("head"));
  buildWindLines(runner, root.transform());
  buildSlideDust(runner, root.transform());
  runner.candyCollectEffect = burst("candy_collect", root.transform(), {0, 1.0f, 0.2f}, 10, vec4(1.0f, 0.85f, 0.3f, 1.0f), 0.12f);
  runner.consecutiveCollectEffect =
      burst("candy_streak", root.transform(), {0, 1.0f, 0.0f}, 40, vec4(1.0f, 0.45f, 0.85f, 1.0f), 0.2f);
  runner.magnetGameobject = buildMagnet(torso);
  runner.hammerGameobject = buildHammer(*torso.find("arm_r"));

  tw::GameObject* sounds = tw::GameObject::create("sounds", &root.transform());
  using tw::synth::Sound;
  runner.jumpAudioSource = {sound(*sounds, Sound::JumpWhoosh, 0.8f), sound(*sounds, Sound::JumpWhoosh, 0.8f, 1.12f)};
  runner.slideAudioSource = {sound(*sounds, Sound::SlideSwish, 0.8f), sound(*sounds, Sound::SlideSwish, 0.8f, 0.9f)};
  runner.leftTurnAudioSource = {sound(*sounds, Sound::LaneSwooshLeft, 0.6f)};
  runner.rightTurnAudioSource = {sound(*sounds, Sound::LaneSwooshRight, 0.6f)};
  runner.hitObstracleAudioSource = {sound(*sounds, Sound::CrashHit), sound(*sounds, Sound::CrashHit, 1.0f, 0.9f)};
  runner.charcaterHitFromSideAudio = sound(*sounds, Sound::SoftThud);
  runner.powerCollectAudioSource = sound(*sounds, Sound::PowerUpJingle, 0.8f);
  runner.hammerPowerObstracleDestroy = sound(*sounds, Sound::CrashHit, 0.9f, 1.3f);
}

namespace {

// The garage shows the same child, standing.
void buildRunnerMenu(tw::GameObject& root) {
  tw::GameObject* model = tw::GameObject::create("model", &root.transform());
  buildBody(*model);
}

void buildHammerSmash(tw::GameObject& root) {
  tw::ParticleSettings s;
  s.looping = false;
  s.duration = 0.2f;
  s.rateOverTime = 0.0f;
  s.bursts.push_back({0.0f, 36});
  s.lifetimeMin = 0.4f;
  s.lifetimeMax = 0.9f;
  s.speedMin = 3.0f;
  s.speedMax = 7.0f;
  s.sizeStart = 0.22f;
  s.sizeEnd = 0.05f;
  s.colorStart = vec4(0.95f, 0.75f, 0.35f, 1.0f);
  s.colorEnd = vec4(0.5f, 0.45f, 0.4f, 0.0f);
  s.gravity = vec3(0, -12.0f, 0);
  s.shape = tw::EmitShape::Sphere;
  s.radius = 0.5f;
  particles(root, s);
  auto& hide = root.addComponent<EffectAutoHide>();
  hide.destroyWhenDone = true;
  hide.minimumTime = 0.5f;
}

}  // namespace

void registerRunnerTemplates(tw::Templates& templates, const RunnerTuning& tuning) {
  templates.add(kRunnerTemplate, [tuning](tw::GameObject& root) {
    buildRunner(root, tuning, root.addComponent<CharacterMovement>());
  });
  templates.add(kRunnerMenuTemplate, buildRunnerMenu);
  templates.add(kHammerSmashTemplate, buildHammerSmash);
}

}  // namespace tarnwick
