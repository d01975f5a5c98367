#include "src/scenes/SchoolBusTemplate.h"

#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundRecipes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "src/game/GameStartController.h"
#include "src/game/LevelManager.h"
#include "src/player/ViewFade.h"
#include "src/scenes/SchoolBusWheels.h"
#include "src/scenes/TrackTemplates.h"
#include "src/track/RecycleMesh.h"
#include "src/track/SchoolBusController.h"

namespace tarnwick {

namespace {

using glm::vec3;
using glm::vec4;

const vec4 kYellow{1.0f, 0.76f, 0.08f, 1.0f};
const vec4 kRoofYellow{1.0f, 0.84f, 0.30f, 1.0f};
const vec4 kBlack{0.10f, 0.10f, 0.11f, 1.0f};
const vec4 kGlass{0.20f, 0.30f, 0.40f, 1.0f};
const vec4 kTyre{0.12f, 0.12f, 0.13f, 1.0f};
const vec4 kHub{0.75f, 0.75f, 0.78f, 1.0f};
const vec4 kStopRed{0.85f, 0.10f, 0.10f, 1.0f};
const vec4 kWhite{0.95f, 0.95f, 0.92f, 1.0f};

constexpr float kL = kSchoolBusLength;
constexpr float kHalfW = kSchoolBusWidth * 0.5f;
constexpr float kWheelRadius = 0.5f;
constexpr float kBodyBottom = 0.55f;
constexpr float kBodyTop = 2.9f;
constexpr float kLaneChangeClip = 0.8f;  // s of lean and hop

const glm::quat kAxleAlongX = glm::angleAxis(glm::radians(90.0f), vec3(0, 0, 1));

std::shared_ptr<tw::Material> material(bool unlit = false) {
  auto m = std::make_shared<tw::Material>();
  m->unlit = unlit;
  return m;
}

// Body, stripes, bumpers, windows and the folded stop-sign arm: everything that is lit.
std::shared_ptr<tw::Mesh> bodyMesh() {
  tw::MeshBuilder mb;
  const float bodyH = kBodyTop - kBodyBottom;
  mb.addRoundedBox({0, kBodyBottom + bodyH * 0.5f, kL * 0.5f}, {kSchoolBusWidth, bodyH, kL}, 0.18f, kYellow);
  mb.addRoundedBox({0, kBodyTop + 0.06f, kL * 0.5f}, {kSchoolBusWidth - 0.3f, 0.14f, kL - 0.6f}, 0.06f, kRoofYellow);
  // The black rub rails along both sides, and the bumpers at either end.
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * (kHalfW + 0.025f);
    mb.addBox({x, 1.05f, kL * 0.5f}, {0.03f, 0.08f, kL - 0.3f}, kBlack);
    mb.addBox({x, 1.35f, kL * 0.5f}, {0.03f, 0.08f, kL - 0.3f}, kBlack);
  }
  mb.addBox({0, 0.62f, -0.08f}, {kSchoolBusWidth + 0.1f, 0.3f, 0.18f}, kBlack);
  mb.addBox({0, 0.62f, kL + 0.08f}, {kSchoolBusWidth + 0.1f, 0.3f, 0.18f}, kBlack);
  // Side windows: a row of panes with yellow pillars between them.
  for (float side : {-1.0f, 1.0f})
    for (int i = 0; i < 7; ++i) {
      const float z = 1.1f + static_cast<float>(i) * 1.0f;
      mb.addBox({side * (kHalfW + 0.01f), 2.15f, z}, {0.03f, 0.75f, 0.82f}, kGlass);
    }
  // Windscreen and driver's side window at the front.
  mb.addBox({0, 2.0f, kL + 0.01f}, {kSchoolBusWidth - 0.3f, 1.0f, 0.03f}, kGlass);
  // The rear the chasing child looks at: two windows over the emergency door, and its frame.
  mb.addBox({-0.62f, 2.15f, -0.01f}, {0.9f, 0.75f, 0.03f}, kGlass);
  mb.addBox({0.62f, 2.15f, -0.01f}, {0.9f, 0.75f, 0.03f}, kGlass);
  mb.addBox({0, 1.35f, -0.012f}, {1.1f, 0.05f, 0.02f}, kBlack);
  mb.addBox({-0.55f, 1.0f, -0.012f}, {0.05f, 0.75f, 0.02f}, kBlack);
  mb.addBox({0.55f, 1.0f, -0.012f}, {0.05f, 0.75f, 0.02f}, kBlack);
  // "STOP" arm folded against the driver's side, behind the front door.
  const glm::quat faceSide = glm::angleAxis(glm::radians(90.0f), vec3(0, 0, 1));
  mb.addCylinder({-(kHalfW + 0.06f), 1.75f, kL - 1.6f}, 0.32f, 0.04f, kStopRed, 8, faceSide);
  mb.addBox({-(kHalfW + 0.09f), 1.75f, kL - 1.6f}, {0.01f, 0.1f, 0.4f}, kWhite);
  return mb.build();
}

// Head and tail lights and the amber roof lamps: unlit, so they read as glowing.
std::shared_ptr<tw::Mesh> lightsMesh() {
  tw::MeshBuilder mb;
  const vec4 head{1.0f, 0.97f, 0.82f, 1.0f};
  const vec4 tail{1.0f, 0.15f, 0.12f, 1.0f};
  const vec4 amber{1.0f, 0.62f, 0.10f, 1.0f};
  for (float side : {-1.0f, 1.0f}) {
    mb.addBox({side * (kHalfW - 0.3f), 0.95f, kL + 0.02f}, {0.34f, 0.22f, 0.04f}, head);
    mb.addBox({side * (kHalfW - 0.25f), 1.05f, -0.03f}, {0.26f, 0.34f, 0.04f}, tail);
    mb.addBox({side * (kHalfW - 0.35f), kBodyTop - 0.15f, -0.03f}, {0.22f, 0.16f, 0.04f}, amber);
    mb.addBox({side * (kHalfW - 0.35f), kBodyTop - 0.15f, kL + 0.03f}, {0.22f, 0.16f, 0.04f}, amber);
  }
  return mb.build();
}

// One axle's pair of wheels, modelled about the axle so a rotation about x spins them.
std::shared_ptr<tw::Mesh> axleMesh() {
  tw::MeshBuilder mb;
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * (kHalfW - 0.12f);
    mb.addCylinder({x, 0, 0}, kWheelRadius, 0.32f, kTyre, 14, kAxleAlongX);
    // Hub and spoke each 4 cm proud of what is under them: a thinner step flickers far off.
    mb.addCylinder({x + side * 0.18f, 0, 0}, 0.22f, 0.04f, kHub, 10, kAxleAlongX);
    // A spoke stripe across the hub, so the spin can be seen.
    mb.addBox({x + side * 0.22f, 0, 0}, {0.04f, 0.36f, 0.06f}, kBlack);
  }
  return mb.build();
}

std::shared_ptr<tw::Mesh> shadowMesh() {
  tw::MeshBuilder mb;
  mb.addPlane({0, 0.02f, kL * 0.5f}, kSchoolBusWidth + 0.4f, kL + 0.4f, vec4(0, 0, 0, 0.32f));
  return mb.build();
}

// Grey puffs blown back from the tail pipe; world space, so they trail behind the moving bus.
void buildExhaust(tw::GameObject& bus, SchoolBusController& controller) {
  tw::GameObject* exhaust = tw::GameObject::create("exhaust", &bus.transform());
  exhaust->transform().setLocalPosition({kHalfW - 0.5f, 0.45f - kSchoolBusEyeHeight, -0.15f});
  exhaust->transform().setLocalEulerAngles({-10.0f, 180.0f, 0.0f});
  tw::ParticleSettings s;
  s.rateOverTime = 18.0f;
  s.lifetimeMin = 0.8f;
  s.lifetimeMax = 1.4f;
  s.speedMin = 1.0f;
  s.speedMax = 2.0f;
  s.sizeStart = 0.25f;
  s.sizeEnd = 0.9f;
  s.colorStart = vec4(0.45f, 0.45f, 0.48f, 0.75f);
  s.colorEnd = vec4(0.7f, 0.7f, 0.72f, 0.0f);
  s.gravity = vec3(0, 0.5f, 0);
  s.drag = 1.2f;
  s.coneAngle = 15.0f;
  s.radius = 0.08f;
  s.maxParticles = 60;
  auto& particles = exhaust->addComponent<tw::ParticleSystem>();
  particles.settings = s;
  controller.mExhaustParticleSystem = &particles;
  // Shown by the start sequence as the bus sets off, and whenever it sets off again.
  exhaust->setActive(false);
}

// "drive" holds the model still; a lane change leans the bus out of the turn with a small hop.
std::shared_ptr<tw::AnimatorController> busAnimatorController() {
  static const std::shared_ptr<tw::AnimatorController> controller = [] {
    const float restY = -kSchoolBusEyeHeight;
    auto laneChange = [restY](const char* name, float lean) {
      auto clip = std::make_shared<tw::AnimationClip>(name, kLaneChangeClip);
      tw::AnimationCurve roll({{0.0f, 0.0f}, {0.25f, lean}, {0.55f, -lean * 0.3f}, {kLaneChangeClip, 0.0f}});
      tw::AnimationCurve hop({{0.0f, restY}, {0.18f, restY + 0.16f}, {0.4f, restY}, {0.52f, restY + 0.04f},
                              {kLaneChangeClip, restY}});
      clip->addTrack("model", tw::TrackProperty::RotationZ, roll);
      clip->addTrack("model", tw::TrackProperty::PositionY, hop);
      return clip;
    };
    auto c = std::make_shared<tw::AnimatorController>();
    c->addState("drive", nullptr);
    // Turning left rolls the body to the right (a positive roll about +z lifts the left side).
    c->addState("move_left", laneChange("bus_move_left", 5.0f));
    c->addState("move_right", laneChange("bus_move_right", -5.0f));
    for (const char* state : {"move_left", "move_right"}) {
      tw::AnimatorTransition& back = c->addTransition(state, "drive");
      back.hasExitTime = true;
      back.exitTime = 1.0f;
    }
    return c;
  }();
  return controller;
}

void buildBus(tw::GameObject& root) {
  auto& controller = root.addComponent<SchoolBusController>();
  controller.lowLookAheadDrop = kSchoolBusEyeHeight - kSchoolBusLowRayHeight;

  tw::GameObject* model = tw::GameObject::create("model", &root.transform());
  model->transform().setLocalPosition({0, -kSchoolBusEyeHeight, 0});
  model->addComponent<tw::MeshRenderer>(bodyMesh(), material());
  tw::GameObject* lights = tw::GameObject::create("lights", &model->transform());
  lights->addComponent<tw::MeshRenderer>(lightsMesh(), material(true));
  auto& wheels = root.addComponent<SchoolBusWheels>();
  wheels.wheelRadius = kWheelRadius;
  const auto axle = axleMesh();
  for (float z : {1.7f, kL - 1.9f}) {
    tw::GameObject* a = tw::GameObject::create(z < kL * 0.5f ? "axle_rear" : "axle_front", &model->transform());
    a->transform().setLocalPosition({0, kWheelRadius, z});
    a->addComponent<tw::MeshRenderer>(axle, material());
    wheels.axles.push_back(&a->transform());
  }
  tw::GameObject* shadow = tw::GameObject::create("shadow", &model->transform());
  auto shadowMaterial = material(true);
  shadowMaterial->transparent = true;
  shadow->addComponent<tw::MeshRenderer>(shadowMesh(), shadowMaterial);

  // The child runs through the bus: it fades while he or the camera is inside it.
  root.addComponent<ViewFade>().passThroughLead = 1.5f;

  auto& animator = root.addComponent<tw::Animator>(busAnimatorController());
  controller.busAnimator = &animator;

  // The recycler is given the bus's length directly: the model is built along z, not along
  // the y axis that the recycler's mesh measurement reads for road segments.
  root.addComponent<RecycleMesh>().meshSizeAlongLength = kSchoolBusLength;

  buildExhaust(root, controller);

  tw::GameObject* engine = tw::GameObject::create("engine_sound", &root.transform());
  auto& hum = engine->addComponent<tw::AudioSource>();
  hum.clip = tw::synth::shared(tw::synth::Sound::EngineHum);
  hum.volume = 0.0f;  // the running gear sets it from the bus's speed
  hum.loop = true;
  hum.playOnAwake = true;
  wheels.engineHum = &hum;
  wheels.fullSpeed = controller.linearVelocity;
}

}  // namespace

void registerSchoolBusTemplate(tw::Templates& templates) { templates.add(kSchoolBusTemplate, buildBus); }

SchoolBusController* placeSchoolBus(float rearZ, float laneWidth, tw::Transform* parent) {
  tw::Templates& templates = tw::Engine::instance().templates();
  if (!templates.has(kSchoolBusTemplate)) registerSchoolBusTemplate(templates);
  const vec3 at(laneWidth, kSchoolBusEyeHeight, rearZ);
  // The lane width is set before the bus wakes, since waking reads it to find the middle lane.
  tw::Engine::BuildScope scope;
  tw::GameObject* bus = templates.instantiate(kSchoolBusTemplate, at, glm::quat(1, 0, 0, 0), parent);
  if (!bus) return nullptr;
  auto* controller = bus->getComponent<SchoolBusController>();
  if (controller) controller->shiftPositioXOnShift = laneWidth;
  return controller;
}

GameStartController* buildStartSequence(LevelManager& level, SchoolBusController* bus) {
  tw::GameObject* host = tw::GameObject::create("game_start_sequence");
  auto& controller = host->addComponent<GameStartController>();
  controller.mLevelManager = &level;
  controller.mSchoolBusController = bus;
  auto& bell = host->addComponent<tw::AudioSource>();
  bell.clip = tw::synth::shared(tw::synth::Sound::SchoolBell);
  bell.volume = 0.9f;
  controller.mAudioSourceBell = &bell;
  if (!tw::Engine::instance().templates().has(kGoCueTemplate)) registerGoCueTemplate(tw::Engine::instance().templates());
  controller.goCuePrefab = kGoCueTemplate;
  level.mGameStartController = &controller;
  return &controller;
}

}  // namespace tarnwick
