/*
 * Assembles the on-foot runner, its standing garage version and the burst of a hammer smash, and
 * registers each as a template. A runner is built in a fixed order: the root is set up, the body
 * is made, the animator goes on the model, and then effects and props are hung on body parts found
 * by name. The movement controller is handed references to these pieces so that it can drive them
 * during a run. The wind lines and slide dust start out inactive.
 */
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
#include "src/garage/VehiclesMainMenuAnimationController.h"
#include "src/player/CharacterAnimationEventListner.h"
#include "src/player/CharacterMovement.h"
#include "src/player/GravityController.h"
#include "src/scenes/CharacterKit.h"
#include "src/scenes/EffectAutoHide.h"
#include "src/scenes/RunnerAnimator.h"

namespace tarnwick {

namespace {

using glm::vec3;
using glm::vec4;

// White streaks rushing past while airborne.
void buildWindLines(CharacterMovement& runner, tw::Transform& root) {
  // Two effects share this object: four fixed bars around the body and a stream of particles.
  // Since both hang under it, one switch shows or hides them together.
  tw::GameObject* wind = tw::GameObject::create("wind_lines", &root);
  tw::MeshBuilder mb;
  const vec4 white(1.0f, 1.0f, 1.0f, 0.55f);
  for (vec3 p : {vec3(-0.45f, 1.3f, -0.3f), vec3(0.5f, 1.0f, -0.5f), vec3(-0.55f, 0.6f, -0.6f), vec3(0.4f, 1.6f, -0.2f)})
    mb.addBox(p, {0.025f, 0.025f, 0.9f}, white);
  auto mat = std::make_shared<tw::Material>();
  // Unlit keeps the bars plain white in any lighting, and transparent is needed for the 0.55 alpha
  // of their vertices to show.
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
  // Particles simulated in local space keep up with the runner; in world space they would be left
  // behind as he moves.
  s.worldSpace = false;
  tw::GameObject* streaks = tw::GameObject::create("streaks", &wind->transform());
  streaks->transform().setLocalPosition({0, 1.0f, 0.4f});
  // The half turn sends the stream backwards, against the direction of running.
  streaks->transform().setLocalEulerAngles({0, 180.0f, 0});
  addParticles(*streaks, s);
  wind->setActive(false);
  runner.windLineJumpEffect = wind;
}

void buildSlideDust(CharacterMovement& runner, tw::Transform& root) {
  tw::GameObject* dust = tw::GameObject::create("slide_dust", &root);
  dust->transform().setLocalPosition({0, 0.05f, 0.3f});
  dust->transform().setLocalEulerAngles({-20.0f, 180.0f, 0});
  tw::ParticleSettings s;
  // Activating the object does not start the dust; the system has to be played explicitly through
  // the pointer stored on the runner.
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
  // The upward pull makes the dust drift up while it grows and fades out.
  s.gravity = vec3(0, 0.6f, 0);
  s.drag = 1.5f;
  s.coneAngle = 35.0f;
  s.radius = 0.25f;
  runner.mSlideEffectParticleSystem = &addParticles(*dust, s);
  dust->addComponent<EffectAutoHide>().waitForStop = true;
  dust->setActive(false);
}

}  // namespace

void buildRunner(tw::GameObject& root, const RunnerTuning& tuning, CharacterMovement& runner) {
  // The controller must already be on root. Tuning values are used in this call only.
  setUpCharacterRoot(root, tuning, runner);

  // The model first: vehicles pitch the first child along the road, and the runner keeps the
  // same layout.
  tw::GameObject* model = tw::GameObject::create("model", &root.transform());
  buildChildBody(*model);
  // The animator sits on the model and not on root, because clip paths such as "torso/arm_l" are
  // looked up from the object that carries it.
  auto& animator = model->addComponent<tw::Animator>(runnerAnimatorController());
  model->addComponent<CharacterAnimationEventListner>();
  CharacterAnimationEventListner::registerClipEvents();

  root.addComponent<GravityController>();
  root.addComponent<tw::BlobShadow>().radius = 0.45f;
  runner.mCharacterAnimator = &animator;

  // These lookups are dereferenced directly, so buildChildBody() must have run and must keep the
  // names "torso", "head" and "arm_r".
  tw::Transform& torso = *model->transform().find("torso");
  runner.characterHitStarHead = buildHitStars(*torso.find("head"));
  buildWindLines(runner, root.transform());
  buildSlideDust(runner, root.transform());
  // Parented to the torso, the magnet follows its lean; the hammer likewise follows the swing of
  // the right arm.
  runner.magnetGameobject = buildMagnet(torso, {0.0f, 0.95f, 0.0f});
  runner.hammerGameobject = buildHammer(*torso.find("arm_r"));
  addCharacterEffectsAndSounds(root, runner);
}

namespace {

// The garage shows the same child, standing.
void buildRunnerMenu(tw::GameObject& root) {
  // Only the body and an animator are built here, with no movement controller or effects, as the
  // garage child never runs.
  tw::GameObject* model = tw::GameObject::create("model", &root.transform());
  buildChildBody(*model);
  auto& idle = model->addComponent<tw::Animator>(runnerMenuAnimatorController());
  auto& menu = root.addComponent<VehiclesMainMenuAnimationController>();
  menu.vehicleAnimators.emplace_back(&idle);
  menu.displayName = "On foot";
}

void buildHammerSmash(tw::GameObject& root) {
  tw::ParticleSettings s;
  s.looping = false;
  s.duration = 0.2f;
  s.rateOverTime = 0.0f;
  // With a zero rate, this burst of 36 at time zero is the whole effect.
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
  addParticles(root, s);
  auto& hide = root.addComponent<EffectAutoHide>();
  // A smash is used once, so its object is destroyed and not kept for reuse. Its particles live up
  // to 0.9 s, well past the 0.2 s emission, so the duration alone does not tell when it is over.
  hide.destroyWhenDone = true;
  hide.minimumTime = 0.5f;
}

}  // namespace

void registerRunnerTemplates(tw::Templates& templates, const RunnerTuning& tuning) {
  // Tuning is captured by value because the template is run long after this call returns, when a
  // defaulted argument would be gone.
  templates.add(kRunnerTemplate, [tuning](tw::GameObject& root) {
    buildRunner(root, tuning, root.addComponent<CharacterMovement>());
  });
  templates.add(kRunnerMenuTemplate, buildRunnerMenu);
  templates.add(kHammerSmashTemplate, buildHammerSmash);
}

}  // namespace tarnwick
